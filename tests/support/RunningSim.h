#pragma once

// A lumika-sim kept running while a test talks to it, line by line, and ends it as it likes:
// with quit, or killed where it stands.
#include <sys/types.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"

namespace lumika::testing {

class RunningSim {
public:
    // Throws std::runtime_error when the game cannot be started.
    explicit RunningSim(const std::vector<std::string>& args);
    ~RunningSim();
    RunningSim(const RunningSim&) = delete;
    RunningSim& operator=(const RunningSim&) = delete;

    // Sends one command and reads up to its reply (a line with "ok"); empty if the game ended.
    std::string Command(const std::string& line);
    // The same reply parsed, expected (as a test expectation) to say "ok": true.
    nlohmann::json Ask(const std::string& line);
    ChildExit Quit();
    // SIGKILL, as a phone's system or a crash ends an app: nothing runs after it.
    ChildExit Kill();
    // Any other signal, SIGTERM say, and the wait for the game to end.
    ChildExit Signal(int signal);

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};

}  // namespace lumika::testing
