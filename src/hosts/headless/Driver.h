#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/scene/Geometry.h"

namespace lumika {

class Engine;
class SimServices;

// The line protocol of lumika-sim: one command in, exactly one JSON reply line out, with the
// effects the command caused printed before the reply as event lines.
class Driver {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // The bounds of the commands' numbers, so a slip of the keyboard cannot hang a run:
    // `frame N` (and the desktop's --frames) runs at most 10 million frames, about 46 hours
    // of frame time; `wait S` at most 100 000 s, a little over a day (6 million frames).
    // Longer absences are `clock +S` jumps.
    static constexpr long kMaxFrames = 10'000'000;
    static constexpr double kMaxWaitSeconds = 100'000;
    // `tapat X Y`: points within a million layout units of the origin (the canvas is 1290 ×
    // 2796; a point off it hits nothing).
    static constexpr float kMaxTapCoordinate = 1'000'000;
    // `size NAME W H`: each from 0 to a million layout units.
    static constexpr float kMaxSize = 1'000'000;

    // `services`: the host's simulated services that commands such as `analytics ready`
    // steer; null when the host has none.
    Driver(Engine& engine, std::ostream& out, SimServices* services = nullptr);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // From now on every commit of the save store that wrote something prints, at once, the
    // effects recorded so far and then {"event":"commit","frame":N,"digest":HEX,"keys":K}.
    void EnableCommitEvents();

    // Runs one command line. Returns false once the game has quit.
    bool Execute(std::string_view line);
    // Prints the effects recorded so far (for example those of start-up) as event lines.
    void FlushEvents();

    // Runs in every frame the driver runs, where a host draws (the desktop's screenshots).
    void SetDrawHook(std::function<void()> hook) { drawHook_ = std::move(hook); }
    // Something of the host's over the scene (the desktop's advert card) that takes taps
    // first: `tap` and `tapat` hand it their point, and when it names what it hit the scene
    // gets no tap and the reply's hit is that name.
    void SetTapCover(std::function<std::optional<std::string>(Vec2)> cover) {
        tapCover_ = std::move(cover);
    }
    // Asked before every frame of `frame` and `wait`: when it says so the command ends at
    // once with an error (the host is stopping on a signal).
    void StopWhen(std::function<bool()> stop) { stop_ = std::move(stop); }

    // `save export FILE` and `save import FILE` are the host's: the file's format lies above
    // this layer. Each gives the reply's further fields or throws std::runtime_error naming
    // the problem. A sound import ends the run, as `quit` does.
    struct SaveCommands {
        std::function<nlohmann::json(const std::filesystem::path&)> exportTo;
        std::function<nlohmann::json(const std::filesystem::path&)> importFrom;
    };
    void SetSaveCommands(SaveCommands commands) { saveCommands_ = std::move(commands); }

    // Told, before it runs, of every command that changes the game where the engine does not
    // see it (those the command table marks): the command's name and its whole line.
    void SetCommandListener(std::function<void(std::string_view, std::string_view)> listener) {
        commandListener_ = std::move(listener);
    }

    // The reply Execute printed last.
    const nlohmann::json& LastReply() const { return lastReply_; }

    // The reply to one command, without printing it (the tests use this directly).
    nlohmann::json Run(std::string_view line);

private:
    // A row of the command table (Driver.cpp): the command's name, its handler and whether a
    // recording writes it down as it stands.
    struct Command;
    static const Command* FindCommand(std::string_view name);

    // The handlers, one a command, grouped as the table groups them.
    nlohmann::json RunFrames(std::string_view args);
    nlohmann::json RunWait(std::string_view args);
    nlohmann::json RunTap(std::string_view args);
    nlohmann::json RunTapAt(std::string_view args);
    nlohmann::json RunKey(std::string_view args);
    nlohmann::json RunPause(std::string_view args);
    nlohmann::json RunResume(std::string_view args);
    nlohmann::json RunFocus(std::string_view args);
    nlohmann::json RunQuit(std::string_view args);
    nlohmann::json RunCall(std::string_view args);
    nlohmann::json RunGet(std::string_view args);
    nlohmann::json RunSize(std::string_view args);
    nlohmann::json RunField(std::string_view args);
    nlohmann::json RunClock(std::string_view args);
    nlohmann::json RunTimeZone(std::string_view args);
    nlohmann::json RunNet(std::string_view args);
    nlohmann::json RunPrefs(std::string_view args);
    nlohmann::json RunSave(std::string_view args);
    nlohmann::json RunAnalytics(std::string_view args);
    nlohmann::json RunAds(std::string_view args);
    nlohmann::json RunNotifications(std::string_view args);
    nlohmann::json RunShare(std::string_view args);
    nlohmann::json RunReview(std::string_view args);

    // Runs frames while `more` says so; false when the stop came first.
    bool FramesWhile(const std::function<bool()>& more);
    // Taps a point through the host's cover, else the scene.
    nlohmann::json TapAt(Vec2 point, std::string_view key = {});
    void PrintCommit();
    void PrintEffects();
    void Print(const nlohmann::json& line);

    Engine& engine_;
    std::ostream& out_;
    SimServices* services_;
    bool quit_ = false;
    bool commitEvents_ = false;
    std::function<void()> drawHook_;
    std::function<bool()> stop_;
    std::function<std::optional<std::string>(Vec2)> tapCover_;
    nlohmann::json lastReply_;
    SaveCommands saveCommands_;
    std::function<void(std::string_view, std::string_view)> commandListener_;
};

// What a key of the keyboard play taps, for the driver's `key` and the desktop's keyboard alike:
// none when the game takes no keys or the key is none of its keys; an empty target when the key
// has nothing to tap now; else the object and the centre of its laid-out rectangle.
struct KeyTap {
    std::string target;
    Vec2 point;
};
std::optional<KeyTap> KeyTapOf(Engine& engine, std::string_view key);

// The state of one object as the protocol's `get` reports it.
nlohmann::json DescribeObject(const class GameObject& object);

}  // namespace lumika
