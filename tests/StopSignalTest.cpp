// SIGTERM and SIGINT end both real games promptly, the way a quit does: the store committed,
// exit status 128 + the signal. Before, lumika-sim died with the signal and lost what was not
// yet committed, and lumika --screenshot went on drawing its frames.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Prefs.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Generous: a stopped game ends within a frame or a poll of its input, sanitized too.
constexpr double kPromptSeconds = 30;

// Reads `fd` into `out` until it holds `needle` (true) or the time is up or the output ends.
bool ReadUntil(int fd, std::string& out, const std::string& needle, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    while (out.find(needle) == std::string::npos) {
        const double left =
            seconds -
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (left <= 0) {
            return false;
        }
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left * 1000) + 1) <= 0) {
            continue;
        }
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) {
            return false;
        }
        out.append(chunk, static_cast<size_t>(n));
    }
    return true;
}

struct StopCase {
    const char* label;
    bool desktop;
    const char* commands;  // lumika-sim's input, or the desktop's script
    const char* ready;     // printed once the game is where the signal should find it
    bool commandCut;       // the signal cuts a running command short: its reply is an error
};

// The last JSON reply line of the output.
json LastReply(const std::string& out) {
    json last;
    for (const std::string& line : testing::Lines(out)) {
        const json parsed = json::parse(line, nullptr, false);
        if (parsed.is_object() && !parsed.contains("event")) {
            last = parsed;
        }
    }
    return last;
}

// The digest of the last commit line, as the store file's digest is printed.
std::string LastCommitDigest(const std::string& out) {
    std::string digest;
    for (const std::string& line : testing::Lines(out)) {
        const json parsed = json::parse(line, nullptr, false);
        if (parsed.is_object() && parsed.value("event", "") == "commit") {
            digest = parsed.value("digest", "");
        }
    }
    return digest;
}

TEST(StopSignalTest, GameEndsPromptlyAsOnQuitAndCommitsTheStore) {
    const StopCase cases[] = {
        // Nothing but the quit commits the key: no frame runs after it.
        {"lumika-sim waiting for input", false, "prefs set Marker text here\n", "{\"ok\":true}",
         false},
        {"lumika-sim in a long wait", false, "prefs set Marker text here\nwait 100000\n",
         "\"event\":\"commit\"", true},
        {"lumika-sim in many frames", false, "prefs set Marker text here\nframe 10000000\n",
         "\"event\":\"commit\"", true},
        {"lumika --screenshot in its frames", true, "prefs set Marker text here\n", "{\"ok\":true}",
         false},
        {"lumika --screenshot in its script", true, "prefs set Marker text here\nframe 10000000\n",
         "{\"ok\":true}", true},
    };
    for (const StopCase& c : cases) {
        for (const int signal : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::string(c.label) + ", " + (signal == SIGTERM ? "SIGTERM" : "SIGINT"));
            testing::TempFolder folder("lumika-stop");
            const fs::path save = folder.path() / "save";
            const fs::path shot = folder.path() / "shot.png";
            const fs::path errors = folder.path() / "stderr.txt";
            std::vector<std::string> args = {"--save", save.string(), "--seed", "3"};
            if (c.desktop) {
                const fs::path script = folder.path() / "script.txt";
                std::ofstream(script) << c.commands;
                args.insert(args.end(), {"--events", "--script", script.string(), "--screenshot",
                                         shot.string(), "--frames", "10000000"});
            } else {
                args.push_back("--commit-events");
            }
            int in[2];
            int out[2];
            ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
            ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
            const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ASSERT_GE(err, 0);
            const pid_t pid = testing::SpawnChild(
                c.desktop ? LUMIKA_DESKTOP_BINARY : LUMIKA_SIM_BINARY, args, {in[0], out[1], err});
            ::close(in[0]);
            ::close(out[1]);
            ::close(err);
            if (!c.desktop) {
                // The input stays open: lumika-sim waits for more.
                const std::string input = c.commands;
                ASSERT_EQ(::write(in[1], input.data(), input.size()),
                          static_cast<ssize_t>(input.size()));
            }
            std::string printed;
            const bool ready = ReadUntil(out[0], printed, c.ready, kPromptSeconds);
            ::kill(pid, signal);
            ReadUntil(out[0], printed, "\n<never printed>", kPromptSeconds);
            const std::optional<testing::ChildExit> ended =
                testing::WaitChildFor(pid, kPromptSeconds);
            if (!ended) {
                ::kill(pid, SIGKILL);
                testing::WaitChild(pid);
            }
            ::close(in[1]);
            ::close(out[0]);
            std::ifstream errorFile(errors);
            const std::string stderrText((std::istreambuf_iterator<char>(errorFile)),
                                         std::istreambuf_iterator<char>());
            ASSERT_TRUE(ready) << printed << stderrText;
            ASSERT_TRUE(ended.has_value()) << "still running long after the signal";
            EXPECT_TRUE(ended->Exited(128 + signal)) << ended->Describe() << "\n" << stderrText;
            EXPECT_NE(stderrText.find(signal == SIGTERM ? "SIGTERM" : "SIGINT"), std::string::npos)
                << stderrText;
            if (c.commandCut) {
                const json reply = LastReply(printed);
                EXPECT_EQ(reply.value("ok", true), false) << reply;
                EXPECT_NE(reply.value("error", "").find("ending"), std::string::npos) << reply;
            }
            EXPECT_FALSE(fs::exists(shot));  // a screenshot of a run cut short is none

            const auto store = Prefs::Open(save / "prefs.db");
            EXPECT_EQ(store->GetString("Marker"), "here");
            if (!c.desktop) {
                char digest[17];
                std::snprintf(digest, sizeof digest, "%016llx",
                              static_cast<unsigned long long>(store->Digest()));
                EXPECT_EQ(LastCommitDigest(printed), digest);
            }
        }
    }
}

}  // namespace
}  // namespace lumika
