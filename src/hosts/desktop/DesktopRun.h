#pragma once

#include <functional>
#include <memory>

#include "hosts/desktop/DesktopNotifications.h"
#include "hosts/desktop/DesktopOptions.h"
#include "hosts/replay/RecordingSession.h"
#include "platform/Engine.h"
#include "services/sim/SimServices.h"

namespace lumika {

class DesktopUrlOpener;

// One run of the desktop game, in a window or off-screen, once its engine has booted: what it
// was started with (the engine's own options moved into the engine), the simulated services
// the engine was given and the run's recording or replay.
struct DesktopRun {
    const DesktopOptions& options;
    SimServices& services;
    RecordingSession& session;
    Engine& engine;
    DesktopUrlOpener* links = nullptr;  // the system's link opener; none: links are simulated
};

// The simulated services the command line asks for, capturing with SDL's software renderer.
SimServices MakeDesktopServices(const DesktopOptions& options);

// The desktop's notifications of the game, with the game's notification icons. None for a
// replay: what the player did with them is in the recording.
std::unique_ptr<DesktopNotifications> MakeNotifications(const DesktopRun& run,
                                                        std::function<void()> bringBack);

// Closes a game that a stop signal ended, as on quit (a replay's game is the recording's);
// returns the exit status.
int EndStopped(const DesktopRun& run, int signal);

// What a replay printed, and its exit status: 1 when --check finds it ended elsewhere.
int ReportReplay(const DesktopRun& run);

}  // namespace lumika
