#pragma once

// Child processes for the tests: the real binaries run with arguments given one by one (no
// shell, so nothing is re-parsed), with their output and exit status. Failing to start a
// child throws std::runtime_error.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumika::testing {

// How a child ended.
struct ChildExit {
    int code = -1;   // its exit status, or -1 when it did not exit by itself
    int signal = 0;  // the signal that ended it, or 0

    bool Exited(int expected) const { return signal == 0 && code == expected; }
    // "exit status 2", "signal 9": for failure messages.
    std::string Describe() const;
};

struct ChildRun : ChildExit {
    std::string out;        // standard output
    std::string err;        // standard error
    bool timedOut = false;  // killed with SIGKILL after the time it was given
};

// Runs `program` (a path) with `args` until it exits: `input` is its whole standard input,
// then closed; standard output and standard error are read separately, both to the end.
// With `timeoutSeconds` above 0, a child still running after that long is killed.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& args,
                  const std::string& input = {}, double timeoutSeconds = 0);

// Runs `body` in a forked copy of this process; what it returns is the child's exit status.
// For a test that must kill a process in the middle of its own code.
ChildExit RunForked(const std::function<int()>& body);

// For a child that keeps running while the caller talks to it: starts `program` with its
// standard input, output and error on the given descriptors (-1 keeps this process' own).
// The caller closes its copies of them.
struct ChildStdio {
    int in = -1;
    int out = -1;
    int err = -1;
};
pid_t SpawnChild(const std::string& program, const std::vector<std::string>& args,
                 const ChildStdio& stdio);
// Waits until the child has ended.
ChildExit WaitChild(pid_t pid);
// Waits at most `seconds`; none when the child is still running then.
std::optional<ChildExit> WaitChildFor(pid_t pid, double seconds);

// The lines of a text, without their '\n'; an unfinished last line counts too.
std::vector<std::string> Lines(const std::string& text);

}  // namespace lumika::testing
