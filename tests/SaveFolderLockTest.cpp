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
#include "support/RunningSim.h"
#include "support/TempFolder.h"
#include "support/TutorialsPlayed.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// Every file of the folder with its bytes.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
    // Keyed by file name, since directory iteration comes in no fixed order. Two snapshots are
    // equal exactly when the same names hold the same bytes.
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        out[entry.path().filename().string()] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return out;
}

// The second game must refuse the folder before it changes anything in it: no store write, no
// analytics line, no store set aside as damaged.
TEST(SaveFolderLockTest, SecondGameOnAFolderExitsAndChangesNothing) {
    testing::TempFolder root("lumika-lock");
    const fs::path save = root.path() / "save";
    // This game stays alive until its Quit below, so it holds the folder while the others are
    // started on it.
    testing::RunningSim first({"--save", save.string(), "--seed", "7"});
    // An empty answer to a command fails the test here, before the folder is compared with
    // anything.
    for (const std::string& command : testing::TutorialsPlayedCommands()) {
        ASSERT_NE(first.Command(command), "");
    }
    ASSERT_NE(first.Command("frame 2"), "");
    // This tap is what the last check of the test looks for: Letter12SavedState must read
    // "inactive" in the game started after this one.
    ASSERT_NE(first.Command("tap LetterElement12"), "");
    ASSERT_NE(first.Command("frame 2"), "");
    // The first game is sent no command between this snapshot and the end of the loop, so a
    // difference found there counts against the second game.
    const auto before = FolderContents(save);
    // Without both files present, an unchanged folder would say nothing about store writes or
    // analytics lines.
    ASSERT_TRUE(before.count("prefs.db") && before.count("analytics.jsonl"));

    // The name is also the prefix expected on the error line: "lumika: " for the desktop game,
    // "lumika-sim: " for the other.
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
        // The script taps a letter, so a game that wrongly started would have something to change
        // and to print.
        const testing::ChildRun run = testing::RunChild(second.program, second.args,
                                                        "frame 2\ntap LetterElement1\nframe 2\n");
        EXPECT_TRUE(run.Exited(3)) << run.Describe() << "\n" << run.err;
        const auto lines = testing::Lines(run.err);
        // This has to stop the test on a mismatch, because the checks below index lines[0].
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_NE(lines[0].find(second.name + std::string(": ")), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(save.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("in use by another running game"), std::string::npos) << lines[0];
        EXPECT_EQ(run.out, "");
        // File names are compared too, so a store set aside under a new name fails here even if
        // prefs.db is intact.
        EXPECT_EQ(FolderContents(save), before);
    }
    // The screenshot path lies outside the save folder, so the snapshots would not show it.
    EXPECT_FALSE(fs::exists(root.path() / "shot.png"));

    // The first game plays on, and once it has quit the folder opens as usual.
    EXPECT_NE(first.Command("frame 2").find("\"ok\":true"), std::string::npos);
    // The first game must be gone before the next one starts, or that one would be refused as
    // well.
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
    // The donor folder needs a store before it can be exported, so a short game makes one first.
    ASSERT_TRUE(testing::RunChild(LUMIKA_SIM_BINARY, {"--save", donor.string()}, "frame 2\nquit\n")
                    .Exited(0));
    const testing::ChildRun exported = testing::RunChild(
        LUMIKA_SIM_BINARY, {"--save", donor.string(), "--export", file.string()}, "");
    ASSERT_TRUE(exported.Exited(0)) << exported.Describe() << "\n" << exported.err;

    const fs::path save = root.path() / "save";
    testing::RunningSim first({"--save", save.string(), "--seed", "7"});
    // A value to recognise this game's store by: it must still be there after the refused import.
    ASSERT_NE(first.Command("prefs set BalanceCoins int 4242"), "");
    ASSERT_NE(first.Command("frame 2"), "");
    const testing::ChildRun run = testing::RunChild(
        LUMIKA_SIM_BINARY, {"--save", save.string(), "--import", file.string()}, "");
    // A refused import exits with 2, while a game refused the same kind of folder in the test
    // above exits with 3.
    EXPECT_TRUE(run.Exited(2)) << run.Describe() << "\n" << run.err;
    EXPECT_NE(run.err.find("lumika-sim: refused: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("in use by another running game"), std::string::npos) << run.err;
    // An import that replaces a store keeps the old one under a name with "before-import" in it.
    // Finding none shows the refusal came before that step.
    for (const auto& [name, bytes] : FolderContents(save)) {
        EXPECT_EQ(name.find("before-import"), std::string::npos) << name;
    }
    EXPECT_TRUE(first.Quit().Exited(0));
    // Started only after the first game has quit and released the folder. Reading 4242 back shows
    // that the donor's save did not replace the store.
    const testing::ChildRun next = testing::RunChild(LUMIKA_SIM_BINARY, {"--save", save.string()},
                                                     "prefs get BalanceCoins\nquit\n");
    EXPECT_NE(next.out.find("\"value\":4242"), std::string::npos) << next.out;
}

// A killed game's lock goes with it.
TEST(SaveFolderLockTest, KilledGameLeavesTheFolderFree) {
    testing::TempFolder root("lumika-lock");
    const fs::path save = root.path() / "save";
    {
        // No quit is sent. The inner block ends this object's life before the next game starts, so
        // that start meets only what a killed process leaves behind.
        testing::RunningSim killed({"--save", save.string()});
        ASSERT_NE(killed.Command("frame 2"), "");
    }  // SIGKILL
    const testing::ChildRun next =
        testing::RunChild(LUMIKA_SIM_BINARY, {"--save", save.string()}, "frame 2\nquit\n");
    EXPECT_TRUE(next.Exited(0)) << next.Describe() << "\n" << next.err;
}

}  // namespace
}  // namespace lumika
