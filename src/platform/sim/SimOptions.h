#pragma once

#include <string>
#include <vector>

#include "platform/Engine.h"

namespace lumika {

// The command line of lumika-sim turned into engine options. Throws std::invalid_argument
// with a message for the user on a bad argument.
EngineOptions ParseSimArguments(const std::vector<std::string>& args);

// The per-user folder the game keeps its saves in when no --save is given.
std::filesystem::path DefaultSaveDir();

extern const char* const kSimUsage;

}  // namespace lumika
