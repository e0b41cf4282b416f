#pragma once

#include <exception>
#include <functional>
#include <ostream>
#include <string>

namespace lumika {

// How the desktop game ends when it cannot go on: one line on standard error and an exit
// status, as in a terminal; and, for a player who started the window from the desktop and
// sees no terminal, the same in a message box, led by a Russian line saying what happened.
struct StartupFailure {
    std::string line;     // for standard error, after "lumika: "
    int status = 1;       // 2 bad data or recording, 3 save folder held, 1 anything else
    std::string boxText;  // the message box's text
};

StartupFailure DescribeStartupFailure(std::exception_ptr error);

// Prints the failure's line to `err`, shows its box through `showBox` when the game had a
// window to show it over, and returns its exit status.
int ReportStartupFailure(std::exception_ptr error, bool window, std::ostream& err,
                         const std::function<void(const std::string&)>& showBox);

}  // namespace lumika
