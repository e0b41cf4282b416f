// Record and replay through the real games: a recorded session replays to the store it left,
// a recording that is not this run's is refused, and a replay that parts from its run says so.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Prefs.h"
#include "platform/Utf8.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/RunningSim.h"
#include "support/TempFolder.h"
#include "support/TutorialsPlayed.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using testing::ReadAll;
using testing::WriteAll;

// The store a game left in `folder`, as its digest.
std::pair<std::string, size_t> StoreOf(const fs::path& folder) {
    const auto prefs = Prefs::Open(folder / "prefs.db");
    return {Prefs::DigestText(prefs->Digest()), prefs->KeyCount()};
}

// The replay's last line of output.
json ReplayLine(const testing::ChildRun& run) {
    const auto lines = testing::Lines(run.out);
    return lines.empty() ? json() : json::parse(lines.back(), nullptr, false);
}

// A script for a player past every tutorial, then `rest`.
std::string PastTheTutorials(const std::string& rest) {
    std::string script;
    for (const std::string& command : testing::TutorialsPlayedCommands()) {
        script += command + "\n";
    }
    return script + rest;
}

testing::ChildRun Replay(const fs::path& file, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--replay", file.string()};
    args.insert(args.end(), more.begin(), more.end());
    return testing::RunChild(LUMIKA_SIM_BINARY, args, {}, 120);
}

// A player at the keyboard: each empty slot gets its letter of the word.
class Player {
public:
    explicit Player(testing::RunningSim& sim) : sim_(sim) {}

    json Do(const std::string& command) {
        const json reply = json::parse(sim_.Command(command), nullptr, false);
        EXPECT_TRUE(reply.is_object() && reply.value("ok", false)) << command << ": " << reply;
        return reply;
    }
    std::string Saved(const std::string& key) {
        return Do("prefs get " + key).value("value", json("")).dump();
    }
    std::string Text(const std::string& key) {
        const json value = Do("prefs get " + key).value("value", json(""));
        return value.is_string() ? value.get<std::string>() : "";
    }
    void Solve() {
        const auto word = SplitLetters(Text("RightWord"));
        for (size_t i = 0; i < word.size(); ++i) {
            if (Text("UserAnswerLetter" + std::to_string(i + 1) + "Saved").empty()) {
                Do("key " + word[i]);
                Do("wait 0.3");
            }
        }
        Do("wait 3");
        EXPECT_EQ(Text("UserFullAnswer"), JoinLetters(word));
    }

private:
    testing::RunningSim& sim_;
};

// Three levels with both boosters and the shop's advert, two days away, and a kill in the
// middle of the fourth: the replay of what the game recorded ends on the very store the kill
// left on disk, and a level of play takes a few kilobytes.
TEST(ReplayTest, RecordedSessionReplaysToTheStoreItsKillLeft) {
    testing::TempFolder root("lumika-replay");
    const fs::path save = root.path() / "save";
    const fs::path recording = root.path() / "run.jsonl";
    {
        testing::RunningSim sim({"--save", save.string(), "--record", recording.string(), "--seed",
                                 "7", "--now", "2026-12-01T10:00:00"});
        Player player(sim);
        for (const std::string& command : testing::TutorialsPlayedCommands()) {
            player.Do(command);
        }
        player.Do("wait 2");
        EXPECT_EQ(player.Do("tap ButtonReveal")["hit"], "ButtonReveal");
        player.Do("wait 1");
        player.Solve();
        player.Do("tap WinButtonNoReward");
        player.Do("wait 4");

        player.Do("tap CoinCounter");
        player.Do("wait 1");
        player.Do("tap ShopRewardSquareButton");
        player.Do("frame 3");
        player.Do("ads watch");
        player.Do("wait 3");
        player.Do("tap ShopCloseButton");
        EXPECT_EQ(player.Do("tap ButtonRemove")["hit"], "ButtonRemove");
        player.Do("wait 1");
        player.Solve();
        player.Do("tap WinButtonNoReward");
        player.Do("wait 4");

        player.Solve();
        for (const char* away : {"pause", "clock +172800", "resume", "focus true", "wait 2"}) {
            player.Do(away);
        }
        player.Do("tap WinButtonNoReward");
        player.Do("wait 4");
        EXPECT_EQ(player.Saved("LevelNumberSaved"), "4");
        player.Do("key " + SplitLetters(player.Text("RightWord")).front());
        player.Do("frame 2");
        EXPECT_EQ(sim.Kill().signal, SIGKILL);
    }
    const auto [digest, keys] = StoreOf(save);
    const testing::ChildRun replay = Replay(recording, {"--check"});
    ASSERT_TRUE(replay.Exited(0)) << replay.Describe() << "\n" << replay.err << replay.out;
    const json result = ReplayLine(replay);
    EXPECT_EQ(result["digest"], digest);
    EXPECT_EQ(result["keys"], keys);
    EXPECT_EQ(result["ended"], false) << "a killed run writes no last line";
    EXPECT_LT(fs::file_size(recording), 10'000u) << "three levels, header and starting save";

    // The advert's reward is one of the recorded inputs: without it the replay parts from the
    // run at the shop, and --check says where.
    std::string text = ReadAll(recording);
    const size_t watched = text.find(R"("ads":"watched")");
    ASSERT_NE(watched, std::string::npos);
    const size_t start = text.rfind('\n', watched) + 1;
    text.erase(start, text.find('\n', watched) + 1 - start);
    WriteAll(recording, text);
    const testing::ChildRun parted = Replay(recording, {"--check"});
    EXPECT_TRUE(parted.Exited(1)) << parted.Describe();
    EXPECT_NE(parted.err.find("ended elsewhere than the run: "), std::string::npos) << parted.err;
    EXPECT_NE(parted.err.find("frame "), std::string::npos) << parted.err;
}

// A short recorded run, and what --replay makes of it as it is and changed.
class RecordingFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string script = PastTheTutorials(
            "wait 2\ntap LetterElement1\nwait 1\nnet none\ntz +03:00\ntap LetterElement2\n"
            "wait 1\nquit\n");
        const testing::ChildRun run = testing::RunChild(
            LUMIKA_SIM_BINARY,
            {"--save", (root_.path() / "save").string(), "--record", file_.string(), "--seed", "3"},
            script, 60);
        ASSERT_TRUE(run.Exited(0)) << run.err;
        lines_ = testing::Lines(ReadAll(file_));
        ASSERT_GT(lines_.size(), 3u);
    }
    // The recording with line `index` (0 the header) passed through `change`; "" drops it.
    fs::path Changed(size_t index, const std::function<std::string(std::string)>& change) {
        std::string text;
        for (size_t i = 0; i < lines_.size(); ++i) {
            const std::string line = i == index ? change(lines_[i]) : lines_[i];
            text += line.empty() ? "" : line + "\n";
        }
        const fs::path changed = root_.path() / ("changed" + std::to_string(++changes_) + ".jsonl");
        WriteAll(changed, text);
        return changed;
    }
    // The recording as a kill in the middle of writing its last line leaves it.
    fs::path Cut() {
        const std::string text = ReadAll(file_);
        const fs::path cut = root_.path() / "cut.jsonl";
        WriteAll(cut, text.substr(0, text.size() - 12));
        return cut;
    }
    size_t LineWith(const std::string& part) const {
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (lines_[i].find(part) != std::string::npos) {
                return i;
            }
        }
        ADD_FAILURE() << "no line with " << part;
        return 0;
    }
    static std::function<std::string(std::string)> Replace(const std::string& from,
                                                           const std::string& to) {
        return [from, to](std::string line) {
            const size_t at = line.find(from);
            return at == std::string::npos ? line : line.replace(at, from.size(), to);
        };
    }

    testing::TempFolder root_{"lumika-recording"};
    fs::path file_ = root_.path() / "run.jsonl";
    std::vector<std::string> lines_;
    int changes_ = 0;
};

TEST_F(RecordingFileTest, ReplaysAsRecordedAndRefusesWhatIsNotThisRun) {
    const json header = json::parse(lines_.front());
    const std::string build = header["build"];
    const std::string data = header["data"];
    const size_t commit = LineWith(R"("digest")");
    struct Case {
        const char* what;
        fs::path file;
        std::vector<std::string> more;
        int status;
        const char* says;  // in standard error
    };
    const Case cases[] = {
        {"as recorded", file_, {"--check"}, 0, ""},
        {"the last line cut by a kill", Cut(), {"--check"}, 0, ""},
        {"another build", Changed(0, Replace(build, "0.0.9+0123456789ab")), {}, 2, "refused: "},
        {"another build, forced",
         Changed(0, Replace(build, "0.0.9+0123456789ab")),
         {"--force", "--check"},
         0,
         ""},
        {"other data", Changed(0, Replace(data, "00000000")), {}, 2, "recorded on data 00000000"},
        {"not a recording",
         Changed(0, Replace("lumika-recording", "something")),
         {},
         2,
         ":1: not a recording of this game"},
        {"a line with no frame",
         Changed(2, Replace(R"("f":)", R"("g":)")),
         {},
         2,
         ":3: no frame number"},
        {"a commit of other content",
         Changed(commit, Replace(R"("digest":")", R"("digest":"f)")),
         {"--check"},
         1,
         "the run committed f"},
    };
    for (const Case& c : cases) {
        const testing::ChildRun run = Replay(c.file, c.more);
        EXPECT_TRUE(run.Exited(c.status)) << c.what << ": " << run.Describe() << " " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
        if (c.status == 0) {
            EXPECT_EQ(ReplayLine(run)["matches"], true) << c.what << ": " << run.out;
        }
    }
    // A replay plays in a folder of its own and never on a save.
    const testing::ChildRun onSave =
        testing::RunChild(LUMIKA_SIM_BINARY, {"--replay", file_.string(), "--save", "x"});
    EXPECT_TRUE(onSave.Exited(2)) << onSave.Describe();
}

// An imported save is none of the run's making: the recording ends where it came in, and the
// replay stops there, on the store the run had made.
TEST_F(RecordingFileTest, RunEndedByAnImportReplaysUpToIt) {
    const fs::path exported = root_.path() / "export.json";
    const std::string script =
        PastTheTutorials("wait 2\nsave export " + exported.string() +
                         "\ntap LetterElement1\nsave import " + exported.string() + "\n");
    const fs::path recording = root_.path() / "import.jsonl";
    const testing::ChildRun run = testing::RunChild(
        LUMIKA_SIM_BINARY,
        {"--save", (root_.path() / "imports").string(), "--record", recording.string()}, script,
        60);
    ASSERT_TRUE(run.Exited(0)) << run.err;
    const testing::ChildRun replay = Replay(recording, {"--check"});
    EXPECT_TRUE(replay.Exited(0)) << replay.err;
    EXPECT_EQ(ReplayLine(replay)["ended"], false);
}

// Of the commands, a recording keeps those that change the game where the engine does not see
// it, each line as it stands (an export as its commit), and none of the others.
TEST(ReplayTest, RecordingKeepsAsTheyStandOnlyTheCommandsTheEngineDoesNotSee) {
    testing::TempFolder root("lumika-recorded-commands");
    const fs::path recording = root.path() / "run.jsonl";
    const struct {
        std::string line;
        bool kept;
    } commands[] = {
        {"frame 2", false},
        {"call LevelVariables.LevelGenerateData", true},
        {"size AnswerLettersButtonsLayout 1080 1500", true},
        {"prefs set BalanceCoins int 500", true},
        {"prefs get BalanceCoins", false},
        {"get LevelNumUI", false},
        {"field LevelVariables.WordLen", false},
        {"save export " + (root.path() / "export.json").string(), false},
        {"tap PicBoxSize", false},
        {"focus true", false},
    };
    std::vector<std::string> kept = testing::TutorialsPlayedCommands();
    std::string script;
    for (const auto& c : commands) {
        script += c.line + "\n";
        if (c.kept) {
            kept.push_back(c.line);
        }
    }
    const testing::ChildRun run = testing::RunChild(
        LUMIKA_SIM_BINARY,
        {"--save", (root.path() / "save").string(), "--record", recording.string()},
        PastTheTutorials(script + "quit\n"), 60);
    ASSERT_TRUE(run.Exited(0)) << run.err;
    EXPECT_EQ(run.out.find(R"("ok":false)"), std::string::npos) << run.out;
    std::vector<std::string> written;
    int commits = 0;
    for (const std::string& line : testing::Lines(ReadAll(recording))) {
        const json parsed = json::parse(line);
        if (parsed.contains("driver")) {
            written.push_back(parsed["driver"]);
        }
        commits += parsed.contains("commit") ? 1 : 0;
    }
    EXPECT_EQ(written, kept);
    EXPECT_EQ(commits, 1) << "the export's";
}

// The desktop game records what its window would take (the script here) and replays it
// off-screen to the same picture; lumika-sim replays its recording to the same store.
TEST_F(RecordingFileTest, DesktopRecordingReplaysInBothGames) {
    const std::string script =
        PastTheTutorials("wait 2\ntap LetterElement1\nkey а\nwait 1\ntap ButtonReveal\nwait 2\n");
    const fs::path scriptFile = root_.path() / "script.txt";
    WriteAll(scriptFile, script);
    const fs::path recording = root_.path() / "desktop.jsonl";
    const fs::path recorded = root_.path() / "recorded.png";
    const fs::path replayed = root_.path() / "replayed.png";
    const testing::ChildRun run = testing::RunChild(
        LUMIKA_DESKTOP_BINARY,
        {"--save", (root_.path() / "desktop").string(), "--screenshot", recorded.string(),
         "--script", scriptFile.string(), "--record", recording.string()},
        {}, 120);
    ASSERT_TRUE(run.Exited(0)) << run.err;
    const testing::ChildRun headless = Replay(recording, {"--check"});
    EXPECT_TRUE(headless.Exited(0)) << headless.err;
    const testing::ChildRun windowless = testing::RunChild(
        LUMIKA_DESKTOP_BINARY,
        {"--replay", recording.string(), "--screenshot", replayed.string(), "--check"}, {}, 120);
    ASSERT_TRUE(windowless.Exited(0)) << windowless.err;
    EXPECT_EQ(ReadAll(replayed), ReadAll(recorded)) << "the replay's last frame is the run's";
    EXPECT_EQ(ReplayLine(windowless)["digest"], ReplayLine(headless)["digest"]);
}

}  // namespace
}  // namespace lumika
