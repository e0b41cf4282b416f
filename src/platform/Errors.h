#pragma once

#include <stdexcept>
#include <string>

namespace lumika {

// A data file (scene, level pack, settings, manifest, legacy store) that cannot be used.
// The message names the file and the item; the program stops with exit status 2.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The machine does not let the game run at all (a save store that cannot be created...).
// The program stops with the message and exit status 1.
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Another running game holds the save folder. Nothing in the folder was changed; the program
// stops with the message and exit status 3.
class StoreBusyError : public StartupError {
public:
    using StartupError::StartupError;
};

}  // namespace lumika
