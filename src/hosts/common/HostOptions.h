#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/OptionTable.h"
#include "platform/Engine.h"
#include "services/sim/SimServices.h"

namespace lumika {

// The ranges of --screen WxH@DPI.
inline constexpr int kMaxScreenPixels = 16384;
inline constexpr int kMaxScreenDpi = 2000;

// What both hosts read from their command lines: the engine's options and the mode of the
// simulated analytics.
struct HostOptions {
    EngineOptions engine;
    AnalyticsMode analyticsMode = AnalyticsMode::Auto;              // --analytics auto|manual
    AdsMode adsMode = AdsMode::Auto;                                // --ads auto|fail|manual
    RewardReport adReward = RewardReport::Once;                     // --ads twice|late
    NotificationsMode notificationsMode = NotificationsMode::Auto;  // --notifications auto|manual
    ReviewMode reviewMode = ReviewMode::Auto;                       // --review auto|manual
    bool seedGiven = false;
    bool saveGiven = false;
    // --export FILE / --import FILE: move the save folder's progress out or in, then exit.
    std::optional<std::filesystem::path> exportFile;
    std::optional<std::filesystem::path> importFile;
    // --record FILE: write a recording of the run. --replay FILE: play one back instead of
    // running a game of the player's (--check: exit 1 when it ends elsewhere than the run;
    // --force: play a recording of another build or other data all the same).
    std::optional<std::filesystem::path> recordFile;
    std::optional<std::filesystem::path> replayFile;
    bool check = false;
    bool force = false;

    // --data, --save, --levels, --legacy, --seed, --now, --utc-offset, --screen, --set,
    // --analytics, --ads, --notifications, --review, --export, --import, --record, --replay,
    // --check and --force. Finish() once the table has parsed.
    void AddTo(OptionTable& table);
    // A save folder and a start time for what was not given. Throws std::invalid_argument
    // when --now and --utc-offset together name no moment of the calendar.
    void Finish();

private:
    std::optional<int64_t> nowLocal_;
    std::string nowText_;
};

// The command line of lumika-sim.
struct SimCommandLine : HostOptions {
    bool commitEvents = false;  // --commit-events: an event line after every store commit
};

// Throws std::invalid_argument with a message for the user on a bad argument.
SimCommandLine ParseSimCommandLine(const std::vector<std::string>& args);

// The per-user folder the game keeps its saves in when no --save is given.
std::filesystem::path DefaultSaveDir();

extern const char* const kSimUsage;

}  // namespace lumika
