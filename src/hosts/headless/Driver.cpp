#include "hosts/headless/Driver.h"

#include <ostream>

#include "hosts/headless/DriverText.h"
#include "platform/Engine.h"

namespace lumika {

using nlohmann::json;
using namespace driver;

Driver::Driver(Engine& engine, std::ostream& out, SimServices* services)
    : engine_(engine), out_(out), services_(services) {}

Driver::~Driver() {
    if (commitEvents_) {
        engine_.SetCommitListener(nullptr);
    }
}

void Driver::EnableCommitEvents() {
    commitEvents_ = true;
    engine_.SetCommitListener([this] { PrintCommit(); });
}

// Printed and flushed as the commit happens, so a reader knows which frames reached the disk
// even when the process dies in the middle of a long `wait`.
void Driver::PrintCommit() {
    PrintEffects();
    const Prefs& prefs = engine_.prefs();
    Print({{"event", "commit"},
           {"frame", engine_.frameClock().FrameCount()},
           {"digest", Prefs::DigestText(prefs.Digest())},
           {"keys", prefs.KeyCount()}});
    out_.flush();
}

void Driver::Print(const json& line) {
    out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
}

void Driver::FlushEvents() {
    PrintEffects();
    out_.flush();
}

void Driver::PrintEffects() {
    for (const Effect& effect : engine_.effects().Drain()) {
        json line = {{"event", effect.kind}};
        for (const auto& [key, value] : effect.fields.items()) {
            line[key] = value;
        }
        Print(line);
    }
}

// One command of the protocol: adding a command is adding its row.
struct Driver::Command {
    std::string_view name;
    json (Driver::*run)(std::string_view args);
    // Whether the command listener hears the line, so that a recording writes it down as it
    // stands (an export as its commit): what it changes, no input of the engine's shows.
    bool recorded = false;
    // When not empty, only the lines whose arguments begin with this word are recorded.
    std::string_view recordedVerb = {};

    bool RecordedAsItStands(std::string_view args) const {
        if (!recorded || recordedVerb.empty()) {
            return recorded;
        }
        return args.starts_with(recordedVerb) && args.substr(recordedVerb.size()).starts_with(' ');
    }
};

const Driver::Command* Driver::FindCommand(std::string_view name) {
    // A tester's call, a laid-out size, a saved key written by hand, the commit of an export.
    constexpr bool kAsItStands = true;
    static constexpr Command kCommands[] = {
        // The player's inputs (DriverPlay.cpp) and the app's life (below).
        {"frame", &Driver::RunFrames},
        {"wait", &Driver::RunWait},
        {"tap", &Driver::RunTap},
        {"tapat", &Driver::RunTapAt},
        {"key", &Driver::RunKey},
        {"pause", &Driver::RunPause},
        {"resume", &Driver::RunResume},
        {"focus", &Driver::RunFocus},
        {"quit", &Driver::RunQuit},
        // The scene (DriverScene.cpp).
        {"call", &Driver::RunCall, kAsItStands},
        {"get", &Driver::RunGet},
        {"size", &Driver::RunSize, kAsItStands},
        {"field", &Driver::RunField},
        // The device (DriverClock.cpp).
        {"clock", &Driver::RunClock},
        {"tz", &Driver::RunTimeZone},
        {"net", &Driver::RunNet},
        // The save (DriverStore.cpp).
        {"prefs", &Driver::RunPrefs, kAsItStands, "set"},
        {"save", &Driver::RunSave, kAsItStands, "export"},
        // The simulated services (DriverServices.cpp).
        {"analytics", &Driver::RunAnalytics},
        {"ads", &Driver::RunAds},
        {"notifications", &Driver::RunNotifications},
        {"share", &Driver::RunShare},
        {"review", &Driver::RunReview},
    };
    for (const Command& row : kCommands) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

bool Driver::Execute(std::string_view line) {
    lastReply_ = Run(line);
    if (!quit_ && engine_.QuitRequested()) {
        // A tap or call that ended the game (the panel's import) ends the run with it.
        engine_.Quit();
        quit_ = true;
    }
    FlushEvents();
    Print(lastReply_);
    out_.flush();
    return !quit_;
}

json Driver::Run(std::string_view line) {
    const auto [command, args] = SplitFirst(line);
    if (command.empty()) {
        return Fail("empty command");
    }
    if (quit_) {
        return Fail("the game has quit");
    }
    // A stop that lands between two commands still answers the next one, so a script's
    // reader sees where the run was cut.
    if (stop_ && stop_()) {
        return Fail("not run: the game is ending");
    }
    const Command* found = FindCommand(command);
    if (found == nullptr) {
        return Fail("unknown command: " + std::string(command));
    }
    // Told before it runs, so what the command commits comes after it in a recording.
    if (commandListener_ && found->RecordedAsItStands(args)) {
        commandListener_(command, line);
    }
    return (this->*found->run)(args);
}

json Driver::RunPause(std::string_view) {
    engine_.Pause(true);
    return Ok();
}

json Driver::RunResume(std::string_view) {
    engine_.Pause(false);
    return Ok();
}

json Driver::RunFocus(std::string_view args) {
    if (args != "true" && args != "false") {
        return Fail("usage: focus true|false");
    }
    engine_.Focus(args == "true");
    return Ok();
}

json Driver::RunQuit(std::string_view) {
    engine_.Quit();
    quit_ = true;
    return Ok();
}

}  // namespace lumika
