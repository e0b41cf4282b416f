/*
 * Holds the steps around a desktop run: building the simulated services, attaching desktop
 * notifications, and ending by signal or with a replay's report. Whether the session is replaying
 * decides which apply, as a replay gets no notifications and is not closed as a played game.
 */
#include "hosts/desktop/DesktopRun.h"

#include <filesystem>
#include <iostream>

#include "hosts/common/StopSignals.h"
#include "hosts/desktop/SdlCapture.h"

namespace lumika {

SimServices MakeDesktopServices(const DesktopOptions& options) {
    SimServices services(options.analyticsMode, options.adsMode, options.notificationsMode);
    services.SetRewardReport(options.adReward);
    services.SetReviewMode(options.reviewMode);
    services.UseCapture(std::make_shared<SdlCapture>());
    return services;
}

std::unique_ptr<DesktopNotifications> MakeNotifications(const DesktopRun& run,
                                                        std::function<void()> bringBack) {
    if (run.session.IsReplaying()) {
        return nullptr;
    }
    const auto icon = [&run](const char* name) {
        // A missing sprite becomes an empty path, which the notifications treat as no icon.
        return run.engine.resources().SpriteFile(name).value_or(std::filesystem::path());
    };
    return std::make_unique<DesktopNotifications>(*run.services.notifications(), icon("icon_0"),
                                                  icon("icon_1"), std::move(bringBack));
}

int EndStopped(const DesktopRun& run, int signal) {
    // A replay returns before Quit() and Finish(), so neither acts on it.
    if (run.session.IsReplaying()) {
        std::cerr << "lumika: the replay was stopped by " << StopSignalName(signal) << "\n";
        return StopStatus(signal);
    }
    run.engine.Quit();
    run.session.Finish();
    std::cerr << "lumika: stopped by " << StopSignalName(signal)
              << "; the game closed as on quit\n";
    return StopStatus(signal);
}

int ReportReplay(const DesktopRun& run) {
    const ReplayResult result = run.session.Result();
    std::cout << result.ToJson().dump() << std::endl;
    // The result is printed either way; a mismatch changes the exit status only with --check. The
    // replay file must be set by then, as the message dereferences it.
    if (run.options.check && !result.Matches()) {
        std::cerr << "lumika: " << ReplayMismatch(*run.options.replayFile, result) << "\n";
        return 1;
    }
    return 0;
}

}  // namespace lumika
