#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/InputListener.h"

namespace lumika {

class Engine;
class Driver;
class SimServices;

// Writes a recording of the run as it goes (docs/recording.md): the header when the store
// opens, then a line for every input, every answer of an outside service and every commit,
// each with its frame number, and a last line with the store's digest when the game closes.
// Every line is on disk once written, so a run that is killed leaves all it did up to then.
class Recorder final : public InputListener {
public:
    // Creates FILE (or empties it). Throws std::runtime_error naming it when it cannot.
    explicit Recorder(const std::filesystem::path& file);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Hears `services`' answers: before the engine that uses them is made.
    void ListenTo(SimServices& services);
    // Listens to `engine` from now on: before Boot, so the header holds the store it opens.
    void Attach(Engine& engine);
    // The driver's commands that change the game where the engine does not see it.
    void ListenTo(Driver& driver);
    // The last line, after the game has quit; once.
    void Finish();

    const std::filesystem::path& file() const { return file_; }

    void StoreOpened(Prefs& prefs) override;
    void FrameStarting() override;
    void FrameEnded() override;
    void Tapped(Vec2 point, std::string_view key) override;
    void LifecycleCalled(Lifecycle call, bool value) override;
    void Committed() override;
    void StoreReplacing() override;

private:
    // Lines for what the host changed since the last look: the clock, the zone, the network.
    void NoteChanges();
    // Lines are written from the header on, until an import or the end.
    enum class State { Waiting, Writing, Importing, Done };
    bool Writing() const { return state_ == State::Writing; }
    void Remember();
    void Outcome(const nlohmann::json& outcome);
    void Write(nlohmann::ordered_json line);
    nlohmann::ordered_json Line() const;

    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    Engine* engine_ = nullptr;
    State state_ = State::Waiting;
    int64_t ticks_ = 0;
    double subTick_ = 0;
    int offset_ = 0;
    Reachability net_ = Reachability::Wifi;
};

}  // namespace lumika
