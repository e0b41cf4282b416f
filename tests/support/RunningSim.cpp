/*
 * Starts the game as a child process with one pipe to its input and one from its output, and
 * trades single lines with it. Command is the base: Ask parses its reply, and Quit sends the last
 * line through it. Quit and Signal wait for the child and set pid_ to -1, which tells the
 * destructor that nothing is left to kill.
 */
#include "support/RunningSim.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include <gtest/gtest.h>

namespace lumika::testing {

RunningSim::RunningSim(const std::vector<std::string>& args) {
    int in[2];
    int out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    // The parent closes its copies of the child's ends. Were out[1] left open here, read() in
    // Command would not see the end of output when the game dies.
    pid_ = SpawnChild(LUMIKA_SIM_BINARY, args, {in[0], out[1], -1});
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
}

RunningSim::~RunningSim() {
    if (pid_ > 0) {
        Kill();
    }
    ::close(in_);
    ::close(out_);
}

std::string RunningSim::Command(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        return {};
    }
    for (;;) {
        const size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            const std::string reply = buffer_.substr(0, end);
            // Bytes past this line stay in buffer_ for the next call.
            buffer_.erase(0, end + 1);
            if (reply.find("\"ok\"") != std::string::npos) {
                return reply;
            }
            continue;
        }
        char chunk[8192];
        const ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return {};
        }
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

nlohmann::json RunningSim::Ask(const std::string& line) {
    const std::string reply = Command(line);
    const nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, false);
    // A reply that does not parse gives a discarded value instead of throwing; is_object() comes
    // first because value() throws on a non-object.
    EXPECT_TRUE(parsed.is_object() && parsed.value("ok", false)) << line << ": " << reply;
    return parsed;
}

ChildExit RunningSim::Quit() {
    Command("quit");
    const ChildExit ended = WaitChild(pid_);
    pid_ = -1;
    return ended;
}

ChildExit RunningSim::Kill() {
    return Signal(SIGKILL);
}

ChildExit RunningSim::Signal(int signal) {
    ::kill(pid_, signal);
    const ChildExit ended = WaitChild(pid_);
    pid_ = -1;
    return ended;
}

}  // namespace lumika::testing
