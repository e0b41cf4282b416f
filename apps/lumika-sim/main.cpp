// lumika-sim: the game without a window, driven by a line protocol on standard input.
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#if LUMIKA_SHARE_CAPTURE
#include "hosts/desktop/SdlCapture.h"
#endif
#include "game/board/KeyboardPlay.h"
#include "hosts/common/HostOptions.h"
#include "hosts/common/StopSignals.h"
#include "hosts/headless/Driver.h"
#include "hosts/replay/RecordingSession.h"
#include "platform/Engine.h"
#include "platform/Errors.h"
#include "services/sim/SimServices.h"
#include "state/SaveTransfer.h"

namespace {

using namespace lumika;

// Runs the game engine without a window in one of three ways: it moves a save without starting an
// engine, replays a recorded run, or executes commands line by line until input ends, a command
// ends the run or a stop signal comes. main hands the arguments to Run, which parses them and
// picks the way. Both engine paths keep one order: the services and the recording session come
// first, the services fill in the engine options, and only then are those options moved into an
// Engine, which is attached to the session and booted.
void UseCapture([[maybe_unused]] SimServices& services) {
#if LUMIKA_SHARE_CAPTURE
    services.UseCapture(std::make_shared<SdlCapture>());
#endif
}

// --replay: the recorded run again, in a folder of its own; one line with how it ended.
int Replay(SimCommandLine& commandLine) {
    SimServices services;
    UseCapture(services);
    RecordingSession session(commandLine, services);
    commandLine.engine.registerComponents = RegisterGameComponents;
    commandLine.engine.keyTarget = KeyTarget;
    services.Provide(commandLine.engine);
    // Only the engine options are moved out, so check and replayFile can still be read below. The
    // engine is declared last and so destroyed first, before the session and the services.
    Engine engine(std::move(commandLine.engine));
    session.Attach(engine);
    engine.Boot();
    // The signal is tested before each step, so a stop takes effect between steps. The loop ends
    // the same way for a finished and a stopped replay, hence the second look at the signal below.
    while (StopSignal() == 0 && session.Step()) {
    }
    if (const int signal = StopSignal(); signal != 0) {
        std::cerr << "lumika-sim: the replay was stopped by " << StopSignalName(signal) << "\n";
        return StopStatus(signal);
    }
    const ReplayResult result = session.Result();
    std::cout << result.ToJson().dump() << "\n";
    // The JSON line is out by now either way; a mismatch changes the exit status only when check
    // is set.
    if (commandLine.check && !result.Matches()) {
        std::cerr << "lumika-sim: " << ReplayMismatch(*commandLine.replayFile, result) << "\n";
        return 1;
    }
    return 0;
}

int Run(const std::vector<std::string>& args) {
    SimCommandLine commandLine;
    try {
        commandLine = ParseSimCommandLine(args);
    } catch (const std::invalid_argument& e) {
        // An empty message gets the usage text alone, still with status 2.
        if (*e.what() != '\0') {
            std::cerr << "lumika-sim: " << e.what() << "\n";
        }
        std::cerr << kSimUsage;
        return 2;
    }
    // Export is tested first, so with both files set only the export runs. Either one needs
    // saveDir to hold a value.
    if (commandLine.exportFile) {
        return ExportSaveFolder(*commandLine.engine.saveDir, *commandLine.exportFile, "lumika-sim",
                                std::cout, std::cerr);
    }
    if (commandLine.importFile) {
        return ImportSaveFolder(*commandLine.engine.saveDir, *commandLine.importFile, "lumika-sim",
                                std::cout, std::cerr);
    }
    try {
        if (commandLine.replayFile) {
            return Replay(commandLine);
        }
        commandLine.engine.registerComponents = RegisterGameComponents;
        commandLine.engine.keyTarget = KeyTarget;
        SimServices services(commandLine.analyticsMode, commandLine.adsMode,
                             commandLine.notificationsMode);
        services.SetRewardReport(commandLine.adReward);
        services.SetReviewMode(commandLine.reviewMode);
        UseCapture(services);
        RecordingSession session(commandLine, services);
        services.Provide(commandLine.engine);
        Engine engine(std::move(commandLine.engine));
        Driver driver(engine, std::cout, &services);
        session.Attach(engine);
        session.ListenTo(driver);
        // The recording's last line, once the game has closed.
        const auto finish = [&session] { session.Finish(); };
        if (commandLine.commitEvents) {
            driver.EnableCommitEvents();
        }
        // Both callbacks hold the engine by reference; driver is declared after engine, so it is
        // destroyed first.
        driver.SetSaveCommands({[&engine](const std::filesystem::path& file) {
                                    return ExportRunning(engine.prefs(), file);
                                },
                                [&engine](const std::filesystem::path& file) {
                                    return ImportRunning(engine.prefs(), file);
                                }});
        driver.StopWhen([] { return StopSignal() != 0; });
        engine.Boot();
        driver.FlushEvents();
        InputLines input(STDIN_FILENO);
        std::string line;
        while (input.Next(line)) {
            // False ends the run here with status 0, past the Quit and the stop-signal status
            // below.
            if (!driver.Execute(line)) {
                finish();
                return 0;
            }
        }
        // End of input, or a stop signal, closes the game the way the platform would; no
        // command, so no reply.
        engine.Quit();
        finish();
        driver.FlushEvents();
        if (const int signal = StopSignal(); signal != 0) {
            std::cerr << "lumika-sim: stopped by " << StopSignalName(signal)
                      << "; the game closed as on quit\n";
            return StopStatus(signal);
        }
        return 0;
    } catch (const DataError& e) {
        std::cerr << "lumika-sim: " << e.what() << "\n";
        return 2;
    } catch (const RecordingError& e) {
        std::cerr << "lumika-sim: " << e.what() << "\n";
        return 2;
    } catch (const StoreBusyError& e) {
        // A status of its own lets a calling script tell a busy store from bad data (2) and a
        // failed start (1).
        std::cerr << "lumika-sim: " << e.what() << "\n";
        return 3;
    } catch (const StartupError& e) {
        std::cerr << "lumika-sim: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    lumika::CatchStopSignals();
    // Whatever else escapes is one line and a failure, never an abort.
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "lumika-sim: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "lumika-sim: an unknown error\n";
    }
    return 1;
}
