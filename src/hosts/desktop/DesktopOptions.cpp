#include "hosts/desktop/DesktopOptions.h"

#include <SDL.h>

#include <random>
#include <stdexcept>

#include "hosts/common/OptionTable.h"
#include "hosts/desktop/DeviceDescription.h"

namespace lumika {

const char* const kDesktopUsage =
    "usage: lumika [--save DIR] [--data DIR] [--levels FILE] [--legacy FILE] [--seed N]\n"
    "              [--now YYYY-MM-DDTHH:MM:SS] [--utc-offset +HH:MM] [--screen WxH@DPI]\n"
    "              [--size WxH] [--ads auto|fail|manual|twice|late]\n"
    "              [--notifications auto|manual]\n"
    "              [--review auto|manual] [--net none|mobile|wifi]\n"
    "              [--set Component.field=JSON]... [--analytics auto|manual] [--level N] [--dev]\n"
    "              [--screenshot FILE [--frames N] [--script FILE] [--events]]\n"
    "              [--export FILE | --import FILE] [--record FILE]\n"
    "       lumika --replay FILE [--check] [--force] [--data DIR] [--levels FILE]\n"
    "              [--size WxH] [--screenshot FILE]\n";

namespace {

Reachability ParseNet(const std::string& text) {
    if (const auto kind = ReachabilityNamed(text)) {
        return *kind;
    }
    throw std::invalid_argument("--net needs none, mobile or wifi, not " + text);
}

void ParseSize(const std::string& text, int& w, int& h) {
    constexpr int kMaxSide = 8192;
    const auto x = text.find('x');
    const auto width = ParseWholeNumber(std::string_view(text).substr(0, x), 1, kMaxSide);
    const auto height = x == std::string::npos
                            ? std::nullopt
                            : ParseWholeNumber(std::string_view(text).substr(x + 1), 1, kMaxSide);
    if (!width || !height) {
        throw std::invalid_argument("--size needs WxH, each from 1 to 8192, not " + text);
    }
    w = static_cast<int>(*width);
    h = static_cast<int>(*height);
}

int ParseFrames(const std::string& text) {
    const auto frames = ParseWholeNumber(text, 0, Driver::kMaxFrames);
    if (!frames) {
        throw std::invalid_argument("--frames needs a whole number from 0 to " +
                                    std::to_string(Driver::kMaxFrames) + ", not " + text);
    }
    return static_cast<int>(*frames);
}

// The options only the desktop reads; `framesGiven` tells a --frames 1 from none.
void AddDesktopOptions(OptionTable& table, DesktopOptions& options, bool& framesGiven) {
    table.Value("--screenshot", [&options](const std::string& v) { options.screenshot = v; })
        .Value("--script", [&options](const std::string& v) { options.script = v; })
        .Switch("--events", [&options] { options.events = true; })
        .Value("--size",
               [&options](const std::string& v) { ParseSize(v, options.width, options.height); })
        .Value("--net", [&options](const std::string& v) { options.net = ParseNet(v); })
        // The tester's panel (level buttons and coins), which players never see.
        .Switch("--dev",
                [&options] {
                    options.engine.fieldOverrides.emplace_back("LevelCheat.PanelShown", true);
                })
        .Value("--frames", [&options, &framesGiven](const std::string& v) {
            options.frames = ParseFrames(v);
            framesGiven = true;
        });
}

// A player's seed and save folder, where the command line gave none.
void PlayerDefaults(DesktopOptions& options) {
    if (!options.seedGiven) {
        // Unlike the headless game, a player's game must not repeat: every install and every
        // play deals its own boards and makes its own custom user id.
        std::random_device entropy;
        options.engine.seed = (uint64_t{entropy()} << 32) ^ entropy();
    }
    if (!options.saveGiven) {
        // The platform's own per-user folder for the game (on Linux the same folder as the
        // headless game's default).
        if (char* pref = SDL_GetPrefPath("lumika", "Lumika")) {
            options.engine.saveDir = std::filesystem::path(pref);
            SDL_free(pref);
        }
    }
}

// The screenshot's own options make no sense in a window, nor a script's in a replay.
void CheckCombinations(const DesktopOptions& options, bool framesGiven) {
    if ((options.script || framesGiven || options.events) && !options.screenshot) {
        throw std::invalid_argument("--script, --frames and --events go with --screenshot");
    }
    if (options.replayFile && (options.script || framesGiven || options.events)) {
        throw std::invalid_argument(
            "a replay's inputs are its recording's: no --script or --frames");
    }
}

}  // namespace

DesktopOptions ParseDesktopArguments(const std::vector<std::string>& args) {
    DesktopOptions options;
    bool framesGiven = false;
    OptionTable table;
    options.AddTo(table);
    AddDesktopOptions(table, options, framesGiven);
    table.Parse(args);
    PlayerDefaults(options);
    options.Finish();
    // The card is the same whatever the window's size.
    options.engine.captureAtLayoutSize = true;
    options.engine.operatingSystem = OperatingSystemDescription();
    options.engine.deviceModel = DeviceModel();
    CheckCombinations(options, framesGiven);
    return options;
}

Vec2 OutputShape(const DesktopOptions& options) {
    if (options.engine.screen) {
        return {static_cast<float>(options.engine.screen->width),
                static_cast<float>(options.engine.screen->height)};
    }
    return {kCanvasWidth, kCanvasHeight};
}

}  // namespace lumika
