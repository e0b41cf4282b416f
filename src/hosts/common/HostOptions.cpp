/*
 * Turns a command line into HostOptions in two passes. While the table parses, each setter checks
 * its own text and stores the result at once, so repeating an option such as --seed replaces the
 * earlier value, whereas --level and --set append to one shared list of field overrides. Finish()
 * then settles what depends on several options together: combinations that exclude each other, the
 * default save folder, and the start time, which needs both --now and --utc-offset. Bad input
 * leaves either pass as std::invalid_argument.
 */
#include "hosts/common/HostOptions.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <tuple>

#include "platform/Time.h"

namespace lumika {

const char* const kSimUsage =
    "usage: lumika-sim [--data DIR] [--save DIR] [--levels FILE] [--legacy FILE] [--seed N]\n"
    "                  [--now YYYY-MM-DDTHH:MM:SS] [--utc-offset +HH:MM] [--screen WxH@DPI]\n"
    "                  [--level N] [--set Component.field=JSON]... [--analytics auto|manual]\n"
    "                  [--ads auto|fail|manual|twice|late] [--notifications auto|manual]\n"
    "                  [--review auto|manual]\n"
    "                  [--commit-events] [--export FILE | --import FILE] [--record FILE]\n"
    "       lumika-sim --replay FILE [--check] [--force] [--data DIR] [--levels FILE]\n"
    "Reads commands from standard input, one per line; see docs/driver.md.\n";

// Tries XDG_DATA_HOME, then HOME, then the working directory. An empty variable counts as unset,
// since joining onto it would give a path relative to wherever the program was started. With only
// HOME=/home/u set, the result is /home/u/.local/share/lumika/Lumika. The path is only built here;
// no folder is created.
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
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    // Digits only: strtoull would take " 5", "+5" and wrap "-1" round to 2^64 - 1.
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character it cannot use, so "12x" reads as 12 and only
    // stop != end refuses it. 18446744073709551616, one past the top, is refused through ec.
    if (text.empty() || text[0] == '-' || ec != std::errc() || stop != end) {
        throw std::invalid_argument("--seed needs a whole number from 0 to " +
                                    std::to_string(UINT64_MAX) + ", not " + text);
    }
    return value;
}

// "WxH@DPI": a size and a density a real screen could have; a density of 0 is a device that
// cannot tell its own.
Screen ParseScreen(const std::string& text) {
    const auto x = text.find('x');
    const auto at = text.find('@');
    // Takes a half-open range of positions. In "1290x2796@460" the 'x' is at 4 and the '@' at 9,
    // so the parts are [0, 4), [5, 9) and [10, 13).
    const auto part = [&text](size_t from, size_t to, int64_t lo, int64_t hi) {
        return ParseWholeNumber(std::string_view(text).substr(from, to - from), lo, hi);
    };
    // With '@' before 'x', to - from for the height would wrap round as an unsigned number, so
    // that order is refused before any part is cut. A missing number, or a second 'x' within the
    // height, fails in ParseWholeNumber instead.
    if (x != std::string::npos && at != std::string::npos && at > x) {
        const auto w = part(0, x, 1, kMaxScreenPixels);
        const auto h = part(x + 1, at, 1, kMaxScreenPixels);
        const auto dpi = part(at + 1, text.size(), 0, kMaxScreenDpi);
        if (w && h && dpi) {
            return {static_cast<int>(*w), static_cast<int>(*h), static_cast<float>(*dpi)};
        }
    }
    throw std::invalid_argument("--screen needs WxH@DPI, W and H from 1 to " +
                                std::to_string(kMaxScreenPixels) + " and DPI from 0 to " +
                                std::to_string(kMaxScreenDpi) + ", not " + text);
}

}  // namespace

// The setters hold `this`, so this object must stay alive and in place until the table has parsed.
void HostOptions::AddTo(OptionTable& table) {
    table.Value("--data", [this](const std::string& v) { engine.dataDir = v; })
        .Value("--save",
               [this](const std::string& v) {
                   engine.saveDir = v;
                   // Finish() fills an empty saveDir, so this flag is what still tells a folder
                   // the user named from the default one.
                   saveGiven = true;
               })
        .Value("--levels", [this](const std::string& v) { engine.dataFiles["levels.json"] = v; })
        .Value("--legacy", [this](const std::string& v) { engine.legacyFile = v; })
        .Value("--seed",
               [this](const std::string& v) {
                   engine.seed = ParseSeed(v);
                   seedGiven = true;
               })
        .Value("--now",
               [this](const std::string& v) {
                   // Kept as local time for now: --utc-offset may still follow on the command
                   // line, so Finish() does the conversion.
                   nowLocal_ = ParseIsoLocal(v);
                   nowText_ = v;
                   if (!nowLocal_) {
                       throw std::invalid_argument("--now needs YYYY-MM-DDTHH:MM:SS, not " + v);
                   }
               })
        .Value("--utc-offset",
               [this](const std::string& v) {
                   // The error is thrown again so that the message names the option and its
                   // accepted form.
                   try {
                       engine.utcOffsetMinutes = ParseUtcOffset(v);
                   } catch (const std::invalid_argument&) {
                       throw std::invalid_argument(
                           "--utc-offset needs +HH:MM or -HH:MM from -23:59 to +23:59, not " + v);
                   }
               })
        .Value("--screen", [this](const std::string& v) { engine.screen = ParseScreen(v); })
        .Value("--level",
               [this](const std::string& v) {
                   const auto level = ParseWholeNumber(v, 1, std::numeric_limits<int32_t>::max());
                   if (!level) {
                       throw std::invalid_argument(
                           "--level needs a level number from 1 to " +
                           std::to_string(std::numeric_limits<int32_t>::max()) + ", not " + v);
                   }
                   // A shorthand for --set LevelsDic.StartAtLevel=N, placed in the same list in
                   // command-line order.
                   engine.fieldOverrides.emplace_back("LevelsDic.StartAtLevel", *level);
               })
        .Value("--analytics",
               [this](const std::string& v) {
                   if (v != "auto" && v != "manual") {
                       throw std::invalid_argument("--analytics needs auto or manual, not " + v);
                   }
                   analyticsMode = v == "auto" ? AnalyticsMode::Auto : AnalyticsMode::Manual;
               })
        .Value("--ads",
               [this](const std::string& v) {
                   // twice and late load as auto does; they change how a reward is reported.
                   static constexpr std::tuple<std::string_view, AdsMode, RewardReport> kModes[] = {
                       {"auto", AdsMode::Auto, RewardReport::Once},
                       {"fail", AdsMode::Fail, RewardReport::Once},
                       {"manual", AdsMode::Manual, RewardReport::Once},
                       {"twice", AdsMode::Auto, RewardReport::Twice},
                       {"late", AdsMode::Auto, RewardReport::Late}};
                   // Each match writes both the load mode and the report, so "--ads late --ads
                   // auto" ends with Once and keeps nothing of the earlier choice.
                   for (const auto& [name, mode, report] : kModes) {
                       if (v == name) {
                           adsMode = mode;
                           adReward = report;
                           return;
                       }
                   }
                   throw std::invalid_argument(
                       "--ads needs auto, fail, manual, twice or late, not " + v);
               })
        .Value(
            "--notifications",
            [this](const std::string& v) {
                if (v != "auto" && v != "manual") {
                    throw std::invalid_argument("--notifications needs auto or manual, not " + v);
                }
                notificationsMode =
                    v == "auto" ? NotificationsMode::Auto : NotificationsMode::Manual;
            })
        .Value("--review",
               [this](const std::string& v) {
                   if (v != "auto" && v != "manual") {
                       throw std::invalid_argument("--review needs auto or manual, not " + v);
                   }
                   reviewMode = v == "auto" ? ReviewMode::Auto : ReviewMode::Manual;
               })
        .Value("--export", [this](const std::string& v) { exportFile = v; })
        .Value("--import", [this](const std::string& v) { importFile = v; })
        .Value("--record", [this](const std::string& v) { recordFile = v; })
        .Value("--replay", [this](const std::string& v) { replayFile = v; })
        .Switch("--check", [this] { check = true; })
        .Switch("--force", [this] { force = true; })
        .Value("--set", [this](const std::string& v) {
            // Splits at the first '=', so the value may contain more of them: A.b="x=y" gives the
            // field A.b and the string x=y.
            const auto eq = v.find('=');
            if (eq == std::string::npos) {
                throw std::invalid_argument("--set needs Component.field=JSON");
            }
            try {
                // The value must be JSON as it reaches the program, so a string needs its quotes:
                // A.b=3 parses, while A.b=hello is refused.
                engine.fieldOverrides.emplace_back(v.substr(0, eq),
                                                   nlohmann::json::parse(v.substr(eq + 1)));
            } catch (const nlohmann::json::parse_error&) {
                throw std::invalid_argument("--set " + v + ": the value is not JSON");
            }
        });
}

// Call once, after parsing. The conflicts are checked before any default is filled in, and they do
// not depend on the order in which the options were given.
void HostOptions::Finish() {
    if (exportFile && importFile) {
        throw std::invalid_argument("--export and --import cannot be given together");
    }
    if (replayFile && (recordFile || exportFile || importFile || saveGiven)) {
        // A replay plays in a folder of its own, so no save of the player's is touched.
        throw std::invalid_argument(
            "--replay goes with none of --record, --save, --export, --import");
    }
    if ((check || force) && !replayFile) {
        throw std::invalid_argument("--check and --force go with --replay");
    }
    if (!engine.saveDir) {
        engine.saveDir = DefaultSaveDir();
    }
    // Without --now the start time is left unset here, and an offset given alone stays as parsed.
    if (nowLocal_) {
        // A given local time is read at the given offset, or at UTC when none is given.
        const int offset = engine.utcOffsetMinutes.value_or(0);
        // Local time is UTC plus the offset, so the offset is taken away: 12:00 at +03:00 is 180
        // minutes less, 09:00 UTC. The offset is widened first so that the product is computed in
        // 64 bits.
        const int64_t utc = *nowLocal_ - int64_t{offset} * kTicksPerMinute;
        // The check needs the converted time, since a valid local time can leave the calendar on
        // the way: 0001-01-01T00:30:00 at +01:00 falls in the day before the first.
        if (!WallClock::Holds(utc, offset)) {
            throw std::invalid_argument("--now " + nowText_ + " at UTC offset " +
                                        FormatUtcOffset(offset) +
                                        " is a moment before 0001-01-01 or after 9999-12-31 "
                                        "in UTC");
        }
        engine.startUtcTicks = utc;
        // Writes back the 0 used when no offset was given, so the engine runs with the same offset
        // the start time was converted with.
        engine.utcOffsetMinutes = offset;
    }
}

// The table's setters point into `line`, so both live in this function and the table is not used
// after Parse. Finish() comes last because it compares options with each other.
SimCommandLine ParseSimCommandLine(const std::vector<std::string>& args) {
    SimCommandLine line;
    OptionTable table;
    line.AddTo(table);
    table.Switch("--commit-events", [&line] { line.commitEvents = true; });
    table.Parse(args);
    line.Finish();
    return line;
}

}  // namespace lumika
