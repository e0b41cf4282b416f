#pragma once

#include <string>
#include <vector>

#include "hosts/sim/SimServices.h"
#include "platform/Engine.h"

namespace lumika {

// The command line of lumika-sim: the engine's options and the driver's own.
struct SimCommandLine {
    EngineOptions engine;
    AnalyticsMode analyticsMode = AnalyticsMode::Auto;  // --analytics auto|manual
    bool commitEvents = false;  // --commit-events: an event line after every store commit
};

// Throws std::invalid_argument with a message for the user on a bad argument.
SimCommandLine ParseSimCommandLine(const std::vector<std::string>& args);
// The engine options alone (hosts without the driver's options).
EngineOptions ParseSimArguments(const std::vector<std::string>& args);

// The per-user folder the game keeps its saves in when no --save is given.
std::filesystem::path DefaultSaveDir();

extern const char* const kSimUsage;

}  // namespace lumika
