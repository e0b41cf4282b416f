/*
 * Starts other programs, or a forked copy of the test, and reports how they ended. RunChild joins
 * the parts: it opens three pipes, hands the child its ends through SpawnChild, feeds and drains
 * them in a poll loop, and collects the exit with WaitChild. A caller that uses SpawnChild
 * directly must itself wait with WaitChild or WaitChildFor, or the ended child stays unreaped.
 * System failures come out as std::runtime_error with the system's own text.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <tuple>

// POSIX leaves this declaration to the program; passing it on gives the child this process'
// environment.
extern char** environ;

namespace lumika::testing {
namespace {

// The error is a parameter because posix_spawn returns its code, while the other callers pass
// errno.
std::runtime_error SystemError(const std::string& what, int error) {
    return std::runtime_error(what + ": " + std::strerror(error));
}

// Marking the descriptor -1 makes a second call harmless; closing the same number twice could hit
// a file opened in between. poll also skips negative descriptors, which RunChild relies on.
void CloseIfOpen(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace

std::string ChildExit::Describe() const {
    return signal != 0 ? "signal " + std::to_string(signal) : "exit status " + std::to_string(code);
}

pid_t SpawnChild(const std::string& program, const std::vector<std::string>& args,
                 const ChildStdio& stdio) {
    // The strings must all be in place before their pointers are taken: growing this vector later
    // could move them and leave argv dangling.
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int targets[] = {stdio.in, stdio.out, stdio.err};
    for (int target = 0; target < 3; ++target) {
        // The copy made by dup2 does not inherit close-on-exec, so RunChild's pipes reach the
        // child as 0, 1 and 2 only, and their original numbers close by themselves.
        if (targets[target] >= 0) {
            posix_spawn_file_actions_adddup2(&actions, targets[target], target);
        }
    }
    // A test that ignores SIGPIPE for itself must not hand that on: the child runs as from a
    // shell.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without this flag the set of signals above would be ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw SystemError("cannot start " + program, spawned);
    }
    return pid;
}

namespace {

// Exactly one of the two fields is set for an ended child; the other keeps its default, which is
// how Exited and Describe tell the cases apart.
ChildExit ExitOf(int status) {
    ChildExit ended;
    if (WIFEXITED(status)) {
        ended.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        ended.signal = WTERMSIG(status);
    }
    return ended;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// A signal handled by the test can interrupt the wait, which is then simply repeated.
ChildExit WaitChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw SystemError("waitpid", errno);
        }
    }
    return ExitOf(status);
}

// Asks without blocking, about every 5 ms, and at least once even for 0 seconds. After an empty
// result the child still runs and still has to be waited for.
std::optional<ChildExit> WaitChildFor(pid_t pid, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return ExitOf(status);
        }
        if (done < 0 && errno != EINTR) {
            throw SystemError("waitpid", errno);
        }
        if (SecondsSince(start) > seconds) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

ChildRun RunChild(const std::string& program, const std::vector<std::string>& args,
                  const std::string& input, double timeoutSeconds) {
    // A child that stops reading early must not kill the test with SIGPIPE: the write fails.
    ::signal(SIGPIPE, SIG_IGN);
    // [0] standard input, [1] output, [2] error; each a pipe's read and write end.
    int pipes[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    const auto closeAll = [&pipes] {
        for (auto& pipe : pipes) {
            CloseIfOpen(pipe[0]);
            CloseIfOpen(pipe[1]);
        }
    };
    pid_t pid = -1;
    try {
        for (auto& pipe : pipes) {
            // Close-on-exec keeps the child from inheriting the parent's ends. With its own copy
            // of the input's write end it would never see the end of its input.
            if (::pipe2(pipe, O_CLOEXEC) != 0) {
                throw SystemError("pipe", errno);
            }
        }
        pid = SpawnChild(program, args, {pipes[0][0], pipes[1][1], pipes[2][1]});
    } catch (...) {
        closeAll();
        throw;
    }
    // The parent must drop its copies of the child's ends, or reading the output would never reach
    // the end even after the child is gone.
    CloseIfOpen(pipes[0][0]);
    CloseIfOpen(pipes[1][1]);
    CloseIfOpen(pipes[2][1]);
    // References into the array, so that closing one here also marks it for closeAll.
    int& inFd = pipes[0][1];
    int& outFd = pipes[1][0];
    int& errFd = pipes[2][0];

    // Writes and reads in turn as each pipe is ready, so a child that prints much before it
    // has read all its input never stalls either side.
    ::fcntl(inFd, F_SETFL, O_NONBLOCK);
    if (input.empty()) {
        CloseIfOpen(inFd);
    }
    ChildRun run;
    size_t written = 0;
    const auto start = std::chrono::steady_clock::now();
    while (outFd >= 0 || errFd >= 0) {
        if (timeoutSeconds > 0 && !run.timedOut && SecondsSince(start) > timeoutSeconds) {
            // Its pipes close as it dies, so the loop still reads to the end.
            ::kill(pid, SIGKILL);
            run.timedOut = true;
        }
        pollfd fds[3] = {{inFd, POLLOUT, 0}, {outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
        // With a time limit poll wakes at least every 50 ms so the check above gets its turn;
        // without one it sleeps until a pipe is ready.
        if (::poll(fds, 3, timeoutSeconds > 0 ? 50 : -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // Any event counts, errors too: if the child closed its input, the write fails and the
        // pipe is closed below.
        if (inFd >= 0 && fds[0].revents != 0) {
            const ssize_t n = ::write(inFd, input.data() + written, input.size() - written);
            if (n > 0) {
                written += static_cast<size_t>(n);
            }
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
                CloseIfOpen(inFd);
            }
        }
        for (auto [index, fd, text] :
             {std::tuple{1, &outFd, &run.out}, std::tuple{2, &errFd, &run.err}}) {
            // A hang-up also leads to a read, which first returns what is left in the pipe and
            // then 0 at the end.
            if (*fd < 0 || fds[index].revents == 0) {
                continue;
            }
            char buffer[8192];
            const ssize_t n = ::read(*fd, buffer, sizeof buffer);
            if (n > 0) {
                text->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                CloseIfOpen(*fd);
            }
        }
    }
    // Closed before waiting, so that after a failed poll the child cannot block for good on a full
    // pipe nobody reads.
    closeAll();
    // Assigns only the base part, the exit code and signal; the output and timedOut gathered above
    // stay.
    static_cast<ChildExit&>(run) = WaitChild(pid);
    return run;
}

ChildExit RunForked(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) {
        throw SystemError("fork", errno);
    }
    if (child == 0) {
        // A body that throws ends the child with 1. _exit skips the exit handlers and stream
        // flushing inherited from the parent, which would otherwise run a second time here.
        int status = 1;
        try {
            status = body();
        } catch (...) {
        }
        ::_exit(status);
    }
    return WaitChild(child);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        // Without a further newline, end is npos and the length is huge; substr cuts it at the end
        // of the text. "a\n\nb" gives "a", "" and "b", and "a\n" gives just "a".
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

}  // namespace lumika::testing
