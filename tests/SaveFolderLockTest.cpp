// One game per save folder: real games started on a folder another one holds.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/TutorialsPlayed.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// Every file of the folder with its bytes.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        out[entry.path().filename().string()] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return out;
}

// A lumika-sim kept running, fed line by line.
class RunningSim {
public:
    explicit RunningSim(const std::vector<std::string>& args) {
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe");
        }
        pid_ = testing::SpawnChild(LUMIKA_SIM_BINARY, args, {in[0], out[1], -1});
        ::close(in[0]);
        ::close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~RunningSim() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            testing::WaitChild(pid_);
        }
        ::close(in_);
        ::close(out_);
    }
    RunningSim(const RunningSim&) = delete;
    RunningSim& operator=(const RunningSim&) = delete;

    // Sends one command and reads up to its reply (a line with "ok"); empty if the game ended.
    std::string Command(const std::string& line) {
        const std::string text = line + "\n";
        if (::write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            return {};
        }
        for (;;) {
            const size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                const std::string reply = buffer_.substr(0, end);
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
    testing::ChildExit Quit() {
        Command("quit");
        const testing::ChildExit ended = testing::WaitChild(pid_);
        pid_ = -1;
        return ended;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};

// The second game must refuse the folder before it changes anything in it: no store write, no
// analytics line, no store set aside as damaged.
TEST(SaveFolderLockTest, SecondGameOnAFolderExitsAndChangesNothing) {
    testing::TempFolder root("lumika-lock");
    const fs::path save = root.path() / "save";
    RunningSim first({"--save", save.string(), "--seed", "7"});
    for (const std::string& command : testing::TutorialsPlayedCommands()) {
        ASSERT_NE(first.Command(command), "");
    }
    ASSERT_NE(first.Command("frame 2"), "");
    ASSERT_NE(first.Command("tap LetterElement12"), "");
    ASSERT_NE(first.Command("frame 2"), "");
    const auto before = FolderContents(save);
    ASSERT_TRUE(before.count("prefs.db") && before.count("analytics.jsonl"));

    struct Second {
        const char* name;
        std::string program;
        std::vector<std::string> args;
    };
    const Second seconds[] = {
        {"lumika-sim", LUMIKA_SIM_BINARY, {"--save", save.string(), "--seed", "7"}},
        {"lumika",
         LUMIKA_DESKTOP_BINARY,
         {"--save", save.string(), "--screenshot", (root.path() / "shot.png").string()}},
    };
    for (const Second& second : seconds) {
        SCOPED_TRACE(second.name);
        const testing::ChildRun run = testing::RunChild(second.program, second.args,
                                                        "frame 2\ntap LetterElement1\nframe 2\n");
        EXPECT_TRUE(run.Exited(3)) << run.Describe() << "\n" << run.err;
        const auto lines = testing::Lines(run.err);
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_NE(lines[0].find(second.name + std::string(": ")), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(save.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("in use by another running game"), std::string::npos) << lines[0];
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(FolderContents(save), before);
    }
    EXPECT_FALSE(fs::exists(root.path() / "shot.png"));

    // The first game plays on, and once it has quit the folder opens as usual.
    EXPECT_NE(first.Command("frame 2").find("\"ok\":true"), std::string::npos);
    EXPECT_TRUE(first.Quit().Exited(0));
    const testing::ChildRun next =
        testing::RunChild(LUMIKA_SIM_BINARY, {"--save", save.string(), "--seed", "7"},
                          "frame 2\nprefs get Letter12SavedState\nquit\n");
    EXPECT_TRUE(next.Exited(0)) << next.Describe() << "\n" << next.err;
    EXPECT_NE(next.out.find("\"value\":\"inactive\""), std::string::npos) << next.out;
}

// An import into a folder a game holds would be written over by that game's next commit.
TEST(SaveFolderLockTest, ImportIntoAHeldFolderIsRefused) {
    testing::TempFolder root("lumika-lock");
    const fs::path donor = root.path() / "donor";
    const fs::path file = root.path() / "save.json";
    ASSERT_TRUE(testing::RunChild(LUMIKA_SIM_BINARY, {"--save", donor.string()}, "frame 2\nquit\n")
                    .Exited(0));
    const testing::ChildRun exported = testing::RunChild(
        LUMIKA_SIM_BINARY, {"--save", donor.string(), "--export", file.string()}, "");
    ASSERT_TRUE(exported.Exited(0)) << exported.Describe() << "\n" << exported.err;

    const fs::path save = root.path() / "save";
    RunningSim first({"--save", save.string(), "--seed", "7"});
    ASSERT_NE(first.Command("prefs set BalanceCoins int 4242"), "");
    ASSERT_NE(first.Command("frame 2"), "");
    const testing::ChildRun run = testing::RunChild(
        LUMIKA_SIM_BINARY, {"--save", save.string(), "--import", file.string()}, "");
    EXPECT_TRUE(run.Exited(2)) << run.Describe() << "\n" << run.err;
    EXPECT_NE(run.err.find("lumika-sim: refused: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("in use by another running game"), std::string::npos) << run.err;
    for (const auto& [name, bytes] : FolderContents(save)) {
        EXPECT_EQ(name.find("before-import"), std::string::npos) << name;
    }
    EXPECT_TRUE(first.Quit().Exited(0));
    const testing::ChildRun next = testing::RunChild(LUMIKA_SIM_BINARY, {"--save", save.string()},
                                                     "prefs get BalanceCoins\nquit\n");
    EXPECT_NE(next.out.find("\"value\":4242"), std::string::npos) << next.out;
}

// A killed game's lock goes with it.
TEST(SaveFolderLockTest, KilledGameLeavesTheFolderFree) {
    testing::TempFolder root("lumika-lock");
    const fs::path save = root.path() / "save";
    {
        RunningSim killed({"--save", save.string()});
        ASSERT_NE(killed.Command("frame 2"), "");
    }  // SIGKILL
    const testing::ChildRun next =
        testing::RunChild(LUMIKA_SIM_BINARY, {"--save", save.string()}, "frame 2\nquit\n");
    EXPECT_TRUE(next.Exited(0)) << next.Describe() << "\n" << next.err;
}

}  // namespace
}  // namespace lumika
