#include "hosts/sim/SimOptions.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/Time.h"

namespace lumika {

const char* const kSimUsage =
    "usage: lumika-sim [--data DIR] [--save DIR] [--levels FILE] [--legacy FILE] [--seed N]\n"
    "                  [--now YYYY-MM-DDTHH:MM:SS] [--utc-offset +HH:MM] [--screen WxH@DPI]\n"
    "                  [--set Component.field=JSON]... [--analytics auto|manual]\n"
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
    if (used != text.size()) {
        throw std::invalid_argument("--seed needs a whole number");
    }
    return value;
}

// `commitEvents` null: the host has no driver, and --commit-events is unknown.
EngineOptions ParseOptions(const std::vector<std::string>& args, bool* commitEvents,
                           AnalyticsMode* analyticsMode) {
    EngineOptions options;
    std::optional<int64_t> nowLocal;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            throw std::invalid_argument("");
        }
        if (flag == "--commit-events" && commitEvents != nullptr) {
            *commitEvents = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            throw std::invalid_argument(flag + " needs a value");
        }
        const std::string& value = args[++i];
        if (flag == "--data") {
            options.dataDir = value;
        } else if (flag == "--save") {
            options.saveDir = value;
        } else if (flag == "--levels") {
            options.levelsFile = value;
        } else if (flag == "--legacy") {
            options.legacyFile = value;
        } else if (flag == "--seed") {
            try {
                options.seed = ParseSeed(value);
            } catch (const std::exception&) {
                throw std::invalid_argument("--seed needs a whole number, not " + value);
            }
        } else if (flag == "--now") {
            nowLocal = ParseIsoLocal(value);
            if (!nowLocal) {
                throw std::invalid_argument("--now needs YYYY-MM-DDTHH:MM:SS, not " + value);
            }
        } else if (flag == "--utc-offset") {
            options.utcOffsetMinutes = ParseUtcOffset(value);
        } else if (flag == "--screen") {
            options.screen = value;
        } else if (flag == "--analytics") {
            if (value != "auto" && value != "manual") {
                throw std::invalid_argument("--analytics needs auto or manual, not " + value);
            }
            if (analyticsMode != nullptr) {
                *analyticsMode = value == "auto" ? AnalyticsMode::Auto : AnalyticsMode::Manual;
            }
        } else if (flag == "--set") {
            const auto eq = value.find('=');
            if (eq == std::string::npos) {
                throw std::invalid_argument("--set needs Component.field=JSON");
            }
            try {
                options.fieldOverrides.emplace_back(value.substr(0, eq),
                                                    nlohmann::json::parse(value.substr(eq + 1)));
            } catch (const nlohmann::json::parse_error&) {
                throw std::invalid_argument("--set " + value + ": the value is not JSON");
            }
        } else {
            throw std::invalid_argument("unknown option " + flag);
        }
    }
    if (!options.saveDir) {
        options.saveDir = DefaultSaveDir();
    }
    if (nowLocal) {
        // A given local time is read at the given offset, or at UTC when none is given.
        options.startUtcTicks =
            *nowLocal - int64_t{options.utcOffsetMinutes.value_or(0)} * 600'000'000;
        options.utcOffsetMinutes = options.utcOffsetMinutes.value_or(0);
    }
    return options;
}

}  // namespace

SimCommandLine ParseSimCommandLine(const std::vector<std::string>& args) {
    SimCommandLine line;
    line.engine = ParseOptions(args, &line.commitEvents, &line.analyticsMode);
    return line;
}

EngineOptions ParseSimArguments(const std::vector<std::string>& args) {
    return ParseOptions(args, nullptr, nullptr);
}

}  // namespace lumika
