/*
 * Turns command-line options into the settings a host starts its engine with. AddTo registers a
 * callback per option, the table's Parse runs them, and Finish then fills in what depends on
 * several options or on none being given. The order matters: Finish reads values the callbacks
 * left behind. Bad values caught here are reported as std::invalid_argument, with the option's
 * name in the message.
 */
#include "hosts/sim/SimOptions.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/Time.h"

namespace lumika {

// This text is kept by hand, so an option added to AddTo or ParseSimCommandLine needs its entry
// here as well.
const char* const kSimUsage =
    "usage: lumika-sim [--data DIR] [--save DIR] [--levels FILE] [--legacy FILE] [--seed N]\n"
    "                  [--now YYYY-MM-DDTHH:MM:SS] [--utc-offset +HH:MM] [--screen WxH@DPI]\n"
    "                  [--set Component.field=JSON]... [--analytics auto|manual]\n"
    "                  [--ads auto|fail|manual]\n"
    "                  [--commit-events]\n"
    "Reads commands from standard input, one per line; see docs/driver.md.\n";

std::filesystem::path DefaultSaveDir() {
    // The same folder SDL's per-user pref path gives the desktop game.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "lumika" / "Lumika";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "lumika" / "Lumika";
    }
    return std::filesystem::current_path() / "save";
}

namespace {

uint64_t ParseSeed(const std::string& text) {
    size_t used = 0;
    const unsigned long long value = std::stoull(text, &used);
    // std::stoull stops at the first character that is not a digit, so "12abc" yields 12 with used
    // = 2; comparing with the length of 5 rejects it.
    if (used != text.size()) {
        throw std::invalid_argument("--seed needs a whole number");
    }
    return value;
}

}  // namespace

// The callbacks hold `this`, so the object must stay in place until the table has been parsed.
void HostOptions::AddTo(OptionTable& table) {
    table.Value("--data", [this](const std::string& v) { engine.dataDir = v; })
        .Value("--save",
               [this](const std::string& v) {
                   engine.saveDir = v;
                   saveGiven = true;
               })
        .Value("--levels", [this](const std::string& v) { engine.levelsFile = v; })
        .Value("--legacy", [this](const std::string& v) { engine.legacyFile = v; })
        .Value("--seed",
               [this](const std::string& v) {
                   try {
                       engine.seed = ParseSeed(v);
                   } catch (const std::exception&) {
                       // Replaces the errors of std::stoull too, for text without digits or a
                       // number too large, with a message that shows the value.
                       throw std::invalid_argument("--seed needs a whole number, not " + v);
                   }
                   seedGiven = true;
               })
        .Value("--now",
               [this](const std::string& v) {
                   nowLocal_ = ParseIsoLocal(v);
                   if (!nowLocal_) {
                       throw std::invalid_argument("--now needs YYYY-MM-DDTHH:MM:SS, not " + v);
                   }
               })
        .Value("--utc-offset",
               [this](const std::string& v) { engine.utcOffsetMinutes = ParseUtcOffset(v); })
        .Value("--screen", [this](const std::string& v) { engine.screen = v; })
        .Value("--analytics",
               [this](const std::string& v) {
                   if (v != "auto" && v != "manual") {
                       throw std::invalid_argument("--analytics needs auto or manual, not " + v);
                   }
                   analyticsMode = v == "auto" ? AnalyticsMode::Auto : AnalyticsMode::Manual;
               })
        .Value(
            "--ads",
            [this](const std::string& v) {
                static constexpr std::pair<std::string_view, AdsMode> kModes[] = {
                    {"auto", AdsMode::Auto}, {"fail", AdsMode::Fail}, {"manual", AdsMode::Manual}};
                for (const auto& [name, mode] : kModes) {
                    if (v == name) {
                        adsMode = mode;
                        return;
                    }
                }
                throw std::invalid_argument("--ads needs auto, fail or manual, not " + v);
            })
        .Value("--set", [this](const std::string& v) {
            // Only the first equals sign splits, so the JSON may contain more: in Hero.title="a=b"
            // the value is "a=b".
            const auto eq = v.find('=');
            if (eq == std::string::npos) {
                throw std::invalid_argument("--set needs Component.field=JSON");
            }
            try {
                // Overrides are appended in the order given, and a repeated field keeps each of
                // its entries.
                engine.fieldOverrides.emplace_back(v.substr(0, eq),
                                                   nlohmann::json::parse(v.substr(eq + 1)));
            } catch (const nlohmann::json::parse_error&) {
                throw std::invalid_argument("--set " + v + ": the value is not JSON");
            }
        });
}

// Runs after parsing because --now and --utc-offset may come in either order, and the start time
// needs both. For example, 12:00 at +03:00 is 12:00 less 180 minutes, or 09:00 UTC.
void HostOptions::Finish() {
    if (!engine.saveDir) {
        engine.saveDir = DefaultSaveDir();
    }
    if (nowLocal_) {
        // A given local time is read at the given offset, or at UTC when none is given.
        engine.startUtcTicks =
            *nowLocal_ - int64_t{engine.utcOffsetMinutes.value_or(0)} * kTicksPerMinute;
        // Fixes the offset at UTC when only --now was given, so that the clock shows the very time
        // that was asked for. Without --now an offset not given stays unset.
        engine.utcOffsetMinutes = engine.utcOffsetMinutes.value_or(0);
    }
}

SimCommandLine ParseSimCommandLine(const std::vector<std::string>& args) {
    SimCommandLine line;
    OptionTable table;
    // The shared options go into the same table as the simulator's own switch, so one Parse
    // handles both. The callbacks refer to the local `line`, and the table that holds them ends
    // with this function.
    line.AddTo(table);
    table.Switch("--commit-events", [&line] { line.commitEvents = true; });
    table.Parse(args);
    line.Finish();
    return line;
}

}  // namespace lumika
