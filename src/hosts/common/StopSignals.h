#pragma once

#include <string>

namespace lumika {

// SIGTERM and SIGINT ask a host to end the way a quit does: the store committed, then exit
// status 128 + the signal, as a shell reports a program the signal ended. The handlers only
// note the signal; the hosts' loops and the driver's frame loops look at it.
void CatchStopSignals();
// The signal that asked to stop, or 0.
int StopSignal();
// 128 + the signal: 143 for SIGTERM, 130 for SIGINT.
int StopStatus(int signal);
// "SIGTERM", "SIGINT".
std::string StopSignalName(int signal);

// A file descriptor (standard input) line by line, without '\n'; an unfinished last line
// counts too. Waits for input in short polls, so a stop is seen while nothing comes.
class InputLines {
public:
    explicit InputLines(int fd) : fd_(fd) {}
    // False at the end of the input, on a read error, or once a stop signal came.
    bool Next(std::string& line);

private:
    int fd_;
    std::string buffer_;
    bool ended_ = false;
};

}  // namespace lumika
