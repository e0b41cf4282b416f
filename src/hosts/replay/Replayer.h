#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "hosts/replay/Recording.h"
#include "platform/InputListener.h"

namespace lumika {

class Driver;
class Engine;
class SimServices;

// How a replay ended.
struct ReplayResult {
    uint64_t frames = 0;
    // The store as the replay left it committed, and as the recording says the run left it
    // (its last line; for a killed run its last commit).
    std::string digest;
    size_t keys = 0;
    std::string recordedDigest;
    size_t recordedKeys = 0;
    bool ended = false;  // the recording closed as on quit; false for a killed run
    // The first place the replay went another way than the run: a commit of another content,
    // a commit the one made and the other did not, an answer nothing waited for.
    std::optional<std::string> divergence;

    bool Matches() const { return !divergence && digest == recordedDigest && keys == recordedKeys; }
    nlohmann::json ToJson() const;
};

// What --check says when a replay ended elsewhere than its run: the first divergence, else
// the two stores.
std::string ReplayMismatch(const std::filesystem::path& file, const ReplayResult& result);

// Plays a recording back, frame for frame, into an engine made from its header: the same
// inputs between the same frames, the services' answers where they came, and every commit
// compared with the one the run made (docs/recording.md).
class Replayer final : public InputListener {
public:
    // Takes over `services`' answers: before the engine that uses them is made.
    Replayer(Recording recording, SimServices& services);

    // What the engine must start with to be the recorded run again: `options` with the
    // header's seed, clock, screen, device, overrides, and `folder` as the save folder, where
    // the earlier version's variables go too. Throws RecordingError when the build or the data
    // differ from the recording's, unless `force`.
    void Prepare(EngineOptions& options, const std::filesystem::path& folder, bool force) const;
    // Before Boot. `driver` runs the tester's commands the recording holds.
    void Attach(Engine& engine, Driver& driver);

    // Runs the inputs due now and then one frame (with `draw` where the host draws); false,
    // running nothing, once the recording is played out.
    bool Step(const std::function<void()>& draw = {});
    ReplayResult Result() const;

    void StoreOpened(Prefs& prefs) override;
    void Committed() override;

private:
    enum class Kind { Input, InFrame, Commit, End };
    static Kind KindOf(const nlohmann::json& line);
    uint64_t FrameOf(size_t index) const;
    // Passes over lines of frames already gone (the replay went another way).
    void SkipMissed();
    void ApplyInputsDue();
    void ApplyInFrame(const char* at);
    void Apply(const nlohmann::json& line);
    void Diverged(const std::string& what);
    bool Done() const { return stopped_ || next_ >= recording_.lines.size(); }

    Recording recording_;
    SimServices& services_;
    Engine* engine_ = nullptr;
    Driver* driver_ = nullptr;
    size_t next_ = 0;
    bool stopped_ = false;  // at an import, where the recorded run ended
    std::string committedDigest_;
    size_t committedKeys_ = 0;
    std::string startDigest_;
    size_t startKeys_ = 0;
    std::optional<std::string> divergence_;
};

}  // namespace lumika
