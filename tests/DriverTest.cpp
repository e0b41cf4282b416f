// The real lumika-sim as a child process: its line protocol, its clocks, its save folder and
// how it stops on broken data.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/notifications/NotificationTexts.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "state/GameDates.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct SimRun {
    int status = -1;                 // exit status, or -1 when it did not exit normally
    std::vector<std::string> lines;  // standard output
    std::string errors;              // standard error

    // The stdout lines that are replies (not events), parsed.
    std::vector<json> Replies() const {
        std::vector<json> out;
        for (const auto& line : lines) {
            const json parsed = json::parse(line, nullptr, false);
            if (!parsed.is_object() || !parsed.contains("event")) {
                out.push_back(parsed);
            }
        }
        return out;
    }
};

// Runs lumika-sim with the arguments, feeds it the commands one per line, closes its input and
// collects everything it prints until it exits.
SimRun RunSim(const std::vector<std::string>& args, const std::vector<std::string>& commands) {
    std::string input;
    for (const auto& c : commands) {
        input += c + "\n";
    }
    // Far longer than any run here takes, even sanitized: a run that takes this long hangs.
    const testing::ChildRun child = testing::RunChild(LUMIKA_SIM_BINARY, args, input, 120);
    SimRun run;
    run.status = child.code;
    run.errors = child.err;
    run.lines = testing::Lines(child.out);
    return run;
}

class DriverTest : public ::testing::Test {
protected:
    // A run on save folder `save` of this test, at 2024-03-01 12:00 local time, UTC+3.
    SimRun Run(const std::vector<std::string>& commands, const std::string& save = "save",
               const std::string& seed = "7", const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {
            "--save", (root_ / save).string(), "--seed",       seed,
            "--now",  "2024-03-01T12:00:00",   "--utc-offset", "+03:00"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunSim(args, commands);
    }

    testing::TempFolder folder_{"lumika-driver"};
    const std::filesystem::path root_ = folder_.path();
};

struct Exchange {
    const char* command;
    json expected;  // keys the reply must have with these values
};

template <size_t N>
std::vector<std::string> CommandsOf(const Exchange (&script)[N]) {
    std::vector<std::string> commands;
    for (const Exchange& e : script) {
        commands.push_back(e.command);
    }
    return commands;
}

void ExpectReply(const Exchange& e, const json& reply) {
    for (const auto& [key, value] : e.expected.items()) {
        EXPECT_EQ(reply.value(key, json("<absent>")), value) << key << " in " << reply;
    }
}

TEST_F(DriverTest, EachCommandGetsExactlyOneReply) {
    const json ok = {{"ok", true}};
    const json failed = {{"ok", false}};
    const Exchange script[] = {
        {"prefs set IsTutorInputCompleted text true", ok},  // no overlay over the first tile
        {"frame 2", ok},  // the start-up blocker lifts once the level is dealt
        {"get LevelNumUI", {{"ok", true}, {"name", "LevelNumUI"}, {"text", "УРОВЕНЬ 1"}}},
        {"field LevelVariables.WordLen", {{"ok", true}, {"value", 3}}},
        {"tap Letter1Saved", {{"ok", true}, {"hit", "LetterElement1"}}},
        {"tap PicBoxSize", {{"ok", true}, {"hit", nullptr}}},
        {"prefs set Nick text Кот Мурзик", ok},
        {"prefs get Nick",
         {{"ok", true}, {"key", "Nick"}, {"type", "text"}, {"value", "Кот Мурзик"}}},
        {"prefs set Nick int -42", ok},
        {"prefs get Nick", {{"ok", true}, {"type", "int"}, {"value", -42}}},
        {"prefs set Empty text", ok},
        {"prefs get Empty", {{"ok", true}, {"type", "text"}, {"value", ""}}},
        {"prefs get NeverWritten", {{"ok", true}, {"type", "missing"}, {"value", nullptr}}},
        {"prefs set Coins int 12x", failed},
        {"prefs set Coins float 1", failed},
        {"", failed},
        {"dance now", failed},
        {"get NoSuchObject", failed},
        {"tap NoSuchObject", failed},
        {"field LevelVariables.NoSuchField", failed},
        {"field NoSuchComponent.WordLen", failed},
        {"call LevelVariables.NoSuchOperation", failed},
        {"frame", ok},
    };
    const SimRun run = Run(CommandsOf(script));
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const auto& line : run.lines) {
        const json parsed = json::parse(line, nullptr, false);
        EXPECT_TRUE(parsed.is_object() && (parsed.contains("ok") || parsed.contains("event")))
            << line;
    }
    const std::vector<json> replies = run.Replies();
    ASSERT_EQ(replies.size(), std::size(script));
    for (size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(script[i].command);
        ExpectReply(script[i], replies[i]);
        if (replies[i]["ok"] == false) {
            EXPECT_TRUE(replies[i].contains("error") && replies[i]["error"].is_string() &&
                        !replies[i]["error"].get<std::string>().empty());
        }
    }
}

// Every number a command takes has its range (docs/driver.md); outside it the reply is an
// error and nothing runs, so a slip cannot hang a run or overflow the clock. The ends of each
// range still work, the clock's too.
TEST_F(DriverTest, NumbersOutsideTheirRangesAreRefused) {
    const json ok = {{"ok", true}};
    const json failed = {{"ok", false}};
    const Exchange script[] = {
        {"frame 0", ok},
        {"frame 10000001", failed},
        {"frame 2147483648", failed},  // used to run for the better part of an hour
        {"frame -1", failed},
        {"wait 0", ok},
        {"wait 100001", failed},
        {"wait 1e300", failed},  // used to hang
        {"wait nan", failed},
        {"tapat 1e30 100", failed},
        {"tapat nan 100", failed},
        {"tapat 100 -inf", failed},
        {"tapat -40 2836", {{"ok", true}, {"hit", nullptr}}},
        {"size PicBoxSize -1 10", failed},
        {"size PicBoxSize 10 1000001", failed},
        {"size PicBoxSize nan 10", failed},
        {"size PicBoxSize 10", failed},
        {"size NoSuchObject 10 10", failed},
        {"size PicBoxSize 0 1000000", ok},
        {"call LevelVariables.OptionLetterClick 2147483648", failed},
        {"prefs set Coins int -2147483649", failed},
        {"clock +1e20", failed},  // signed overflow, undefined behaviour
        {"clock -1e20", failed},
        {"clock -3e11", failed},  // before year 1
        // At +03:00: the first moment of the calendar in UTC, and a second before it.
        {"clock set 0001-01-01T02:59:59", failed},
        {"clock set 0001-01-01T03:00:00", ok},
        {"clock -1", failed},
        {"tz -00:01", failed},
        {"tz +23:59", ok},
        {"clock set 9999-12-31T23:59:59", ok},
        {"clock +1", failed},
        {"tz +24:00", failed},
        {"wait 2", ok},  // frames stop the clock at the last moment
        {"prefs get LevelNumberSaved", {{"ok", true}, {"value", 1}}},
        {"tz -23:59", ok},
        {"clock -315000000000", ok},  // back across nearly the whole calendar
        {"frame", ok},
    };
    const SimRun run = Run(CommandsOf(script));
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<json> replies = run.Replies();
    ASSERT_EQ(replies.size(), std::size(script)) << run.errors;
    for (size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(script[i].command);
        ExpectReply(script[i], replies[i]);
    }
}

// A test gives the board column a size and sizes the grid from it, and `get` shows what the
// sizing wrote: the column of 1080 x 1500 of the worked example.
TEST_F(DriverTest, SizedColumnGivesTheBoardOfTheWorkedExample) {
    const Exchange script[] = {
        {"frame 2", {{"ok", true}}},
        {"size AnswerLettersButtonsLayout 1080 1500", {{"ok", true}}},
        {"call DynamicGrid.ResizeCells", {{"ok", true}}},
        {"get AnswerLettersButtonsLayout",
         {{"size", {1080, 1500}},
          {"anchorMin", {0, 0}},
          {"anchorMax", {1, 1}},
          {"pivot", {0.5, 0.5}}}},
        {"get PicBoxSize", {{"size", {840, 808}}}},
        {"get gridCore",
         {{"size", {840, 808}},
          {"cellSize", {384, 384}},
          {"spacing", {20, 20}},
          {"padding", {10, 10, 10, 10}}}},
        {"get AnswerBoxForAnim", {{"size", {1340, 243}}}},
        {"get OptionLettersGroup", {{"size", {808, 435}}}},
        {"field DynamicGrid.HeightLettersGroupItem", {{"value", 130.5}}},
        {"get GridLettersLine2", {{"anchoredPosition", {0, -130.5}}}},
        {"get LetterElement12", {{"size", {115.68, 120.5}}}},
        {"get Buttons_New", {{"size", {823, 117.45}}, {"anchoredPosition", {0, -261}}}},
        {"get ExpandedPicBox", {{"size", {800, 800}}}},
        {"get WinScreenPicsEffectsshadow",
         {{"startColor", {0.4705882, 0.0862745, 0.6745098, 0.854902}}}},
    };
    const SimRun run = Run(CommandsOf(script));
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<json> replies = run.Replies();
    ASSERT_EQ(replies.size(), std::size(script)) << run.errors;
    for (size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(script[i].command);
        EXPECT_EQ(replies[i].value("ok", false), true) << replies[i];
        ExpectReply(script[i], replies[i]);
    }
    // Every object reports where it is and how it hangs.
    const json column = replies[3];
    EXPECT_TRUE(column["worldPosition"].is_array() && column["worldPosition"].size() == 2);
    EXPECT_TRUE(column["worldScale"].is_array() && column["worldScale"].size() == 2);
}

struct ClockCase {
    const char* label;
    std::vector<std::string> before;  // commands before the first last-seen save
    int readOffsetMinutes;            // the offset sysString is read back with
    const char* expectedLocal;        // the save comes 5 s of frame time after this
    std::vector<std::string> options = {};
};

// The scene's first last-seen save comes after 5 s of frames; sysString then holds the moment.
TEST_F(DriverTest, ClockAndTimeZoneMoveTheSavedLastSeen) {
    const ClockCase cases[] = {
        {"as started", {}, 180, "2024-03-01T12:00:00"},
        {"clock moved on", {"clock +3600"}, 180, "2024-03-01T13:00:00"},
        {"clock set over the new year",
         {"clock set 2024-12-31T23:59:58"},
         180,
         "2024-12-31T23:59:58"},
        {"new zone, same moment", {"tz +05:00"}, 300, "2024-03-01T14:00:00"},
        {"clock set in the new zone",
         {"tz +05:00", "clock set 2024-03-01T12:00:00"},
         300,
         "2024-03-01T12:00:00"},
        {"... read back in the old zone",
         {"tz +05:00", "clock set 2024-03-01T12:00:00"},
         180,
         "2024-03-01T10:00:00"},
        // Its UTC moment is tick 0, which used to mean "take the system clock".
        {"started at the first moment of the calendar",
         {},
         180,
         "0001-01-01T03:00:00",
         {"--now", "0001-01-01T03:00:00"}},
    };
    int index = 0;
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> commands = c.before;
        commands.insert(commands.end(), {"wait 6", "prefs get sysString"});
        const SimRun run = Run(commands, "save" + std::to_string(index++), "7", c.options);
        const std::vector<json> replies = run.Replies();
        ASSERT_EQ(replies.size(), commands.size()) << run.errors;
        const json& stored = replies.back();
        ASSERT_EQ(stored["type"], "text") << stored;
        const auto decoded =
            DecodeLastSeen(stored["value"].get<std::string>(), c.readOffsetMinutes);
        ASSERT_TRUE(decoded.has_value()) << stored;
        const int64_t expected = *ParseIsoLocal(c.expectedLocal) + 5 * kTicksPerSecond;
        EXPECT_GE(*decoded, expected);
        EXPECT_LT(*decoded, expected + kTicksPerSecond / 10);
    }
}

// Only the first frame's save (the welcome-back gift's) is made.
TEST_F(DriverTest, ZeroSaveIntervalNeverSavesLastSeen) {
    const SimRun run = Run({"frame", "prefs get sysString", "wait 70", "prefs get sysString"},
                           "save", "7", {"--set", "LevelVariables.LeftTimeBeforeSave=0"});
    const std::vector<json> replies = run.Replies();
    ASSERT_EQ(replies.size(), 4u) << run.errors;
    EXPECT_EQ(replies[1]["type"], "text") << replies[1];
    EXPECT_EQ(replies[3], replies[1]);
}

TEST_F(DriverTest, RestartOnTheSameSaveShowsTheSameLetters) {
    std::vector<std::string> commands = {"frame"};
    for (int n = 1; n <= 12; ++n) {
        commands.push_back("get Letter" + std::to_string(n) + "Saved");
    }
    const auto letters = [&](const SimRun& run) {
        std::vector<std::string> out;
        const std::vector<json> replies = run.Replies();
        EXPECT_EQ(replies.size(), commands.size()) << run.errors;
        for (size_t i = 1; i < replies.size(); ++i) {
            out.push_back(replies[i].value("text", ""));
            EXPECT_FALSE(out.back().empty()) << replies[i];
        }
        return out;
    };
    const auto first = letters(Run(commands, "save", "7"));
    const auto restarted = letters(Run(commands, "save", "8"));
    const auto otherSeed = letters(Run(commands, "fresh", "8"));
    EXPECT_EQ(restarted, first);
    // A new board with the second seed differs, so the restart's letters came from the store.
    EXPECT_NE(otherSeed, first);
}

struct BrokenCase {
    const char* label;
    std::vector<std::string> args;
    std::vector<std::string> named;  // what standard error must mention
};

TEST_F(DriverTest, BrokenDataStopsWithStatus2AndNamesTheProblem) {
    const fs::path levels = root_ / "levels-twice.json";
    std::ofstream(levels) << R"({"NumOfItems":[{"num":1,"word":"КОТ"},{"num":1,"word":"ДОМ"}]})";
    const BrokenCase cases[] = {
        {"a level number used twice",
         {"--levels", levels.string()},
         {levels.string(), "NumOfItems[1]", "ДОМ", "twice"}},
        {"a field the component does not have",
         {"--set", "LevelVariables.NoSuchField=1"},
         {"LevelVariables.NoSuchField"}},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.label);
        const SimRun run = Run({"frame", "get LevelNumUI"}, "save", "7", c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.lines.empty()) << run.lines.front();
        for (const auto& item : c.named) {
            EXPECT_NE(run.errors.find(item), std::string::npos) << item << " in: " << run.errors;
        }
    }
}

// A sound is an event line printed before the reply of the command that played it.
TEST_F(DriverTest, SoundEventComesBeforeTheReplyOfItsCall) {
    const SimRun run = Run({"call SoundsManager.Play_OdinaryClick",
                            "call SoundsManager.Play_AnswerLetterClick", "quit"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> expected = {
        R"({"clip":"OdinaryClick","event":"sound","op":"Play_OdinaryClick","volume":0.5})",
        R"({"ok":true})",
        R"({"clip":"AnswerLetterClick","event":"sound","op":"Play_AnswerLetterClick","volume":0.7})",
        R"({"ok":true})",
        R"({"ok":true})",
    };
    ASSERT_GE(run.lines.size(), expected.size());
    const std::vector<std::string> tail(run.lines.end() - static_cast<long>(expected.size()),
                                        run.lines.end());
    EXPECT_EQ(tail, expected);
    // Start-up printed no reply and no sound of its own.
    for (size_t i = 0; i + expected.size() < run.lines.size(); ++i) {
        EXPECT_EQ(run.lines[i].find("\"ok\""), std::string::npos) << run.lines[i];
        EXPECT_EQ(run.lines[i].find("\"sound\""), std::string::npos) << run.lines[i];
    }
}

// Only what is shown can be tapped: a hidden object's old rectangle may lie over another
// button (on a three-letter word the fifth slot lies over the second).
TEST_F(DriverTest, TapOnAHiddenObjectFailsAndTapsNothing) {
    const char* hidden[] = {"ObjAnswerLetter5",  // its own flag is off
                            "WinTxtContinue"};   // shown itself, on the hidden win screen
    std::vector<std::string> commands = {"frame 2", "tap LetterElement1", "tap LetterElement2"};
    for (const char* name : hidden) {
        commands.push_back(std::string("tap ") + name);
    }
    commands.push_back("prefs get UserFullAnswer");
    const SimRun run = Run(commands);
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto replies = run.Replies();
    ASSERT_EQ(replies.size(), commands.size());
    for (size_t i = 0; i < std::size(hidden); ++i) {
        SCOPED_TRACE(hidden[i]);
        const json& reply = replies[3 + i];
        EXPECT_EQ(reply["ok"], false);
        EXPECT_FALSE(reply.contains("hit"));
        EXPECT_NE(reply.value("error", "").find(hidden[i]), std::string::npos) << reply;
    }
    EXPECT_EQ(replies.back()["value"], "КО");
    // No sound after the second letter's: nothing was tapped.
    size_t afterSecondTap = 0;
    for (size_t i = 0, seen = 0; i < run.lines.size() && afterSecondTap == 0; ++i) {
        if (run.lines[i].find("\"ok\"") != std::string::npos && ++seen == 3) {
            afterSecondTap = i + 1;
        }
    }
    for (size_t i = afterSecondTap; i < run.lines.size(); ++i) {
        EXPECT_EQ(run.lines[i].find("\"sound\""), std::string::npos) << run.lines[i];
    }
}

// --level starts a tester at a level; the board dealt there is kept on the next such start.
TEST_F(DriverTest, LevelOptionStartsAtTheLevelAndKeepsItsBoard) {
    const std::vector<std::string> look = {"frame 2", "get LevelNumUI", "prefs get RightWord",
                                           "prefs get Letter1Saved", "quit"};
    const SimRun first = Run(look, "save", "7", {"--level", "86"});
    ASSERT_EQ(first.status, 0) << first.errors;
    const SimRun again = Run(look, "save", "8", {"--level", "86"});
    ASSERT_EQ(again.status, 0) << again.errors;
    const auto a = first.Replies();
    const auto b = again.Replies();
    EXPECT_EQ(a[1]["text"], "УРОВЕНЬ 86");
    EXPECT_EQ(a[2]["value"], "ТАКСИ");
    EXPECT_EQ(b[3]["value"], a[3]["value"]) << "restored, not dealt anew with the other seed";
}

// A whole level played from a script, the way a QA script or a soak test drives the game. A new
// player's first tap lands on the letter-input tutorial's click box over the first tile, which
// places the same letter.
TEST_F(DriverTest, ScriptPlaysLevelOneToTheNextLevel) {
    const SimRun run =
        Run({"frame 2", "tap Letter1Saved", "tap Letter2Saved", "tap Letter3Saved",
             "get WinscreenBack", "tap WinButtonNoReward", "wait 3", "prefs get LevelNumberSaved",
             "prefs get BalanceCoins", "get LevelNumUI", "quit"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto replies = run.Replies();
    ASSERT_EQ(replies.size(), 11u);
    EXPECT_EQ(replies[1]["hit"], "TutorInputClickBox");
    EXPECT_EQ(replies[3]["hit"], "LetterElement3");
    EXPECT_EQ(replies[4]["flags"]["WinScreenAppear"], true);
    EXPECT_EQ(replies[5]["hit"], "WinButtonNoReward");
    EXPECT_EQ(replies[7]["value"], 2);
    EXPECT_EQ(replies[8]["value"], 304);
    EXPECT_EQ(replies[9]["text"], "УРОВЕНЬ 2");

    std::vector<std::string> reports;
    for (const auto& line : run.lines) {
        const json parsed = json::parse(line);
        if (parsed.value("event", "") == "analytics.json") {
            reports.push_back(parsed["name"]);
        }
    }
    const std::vector<std::string> expected = {"launch",
                                               "level_start",
                                               "tutorial_input_letter_start",
                                               "ad_loaded",  // the first advert, in frame 2
                                               "tutorial_input_letter_finish",
                                               "word_formed",
                                               "win_screen",
                                               "level_finish",
                                               "level_finish_1",
                                               "win_screen_continue_yellow_tap",
                                               "level_start"};
    EXPECT_EQ(reports, expected);
}

// A new player's level 1 through the protocol: the letter-input tutorial's overlay takes every
// tap but the one on the first tile, where its click box lies, and that one places the letter.
TEST_F(DriverTest, NewPlayerPlaysTheInputTutorialThroughRealTaps) {
    const SimRun run =
        Run({"frame 2", "get TutorialsBackground", "get TutorTipInputTxt", "tap LetterElement2",
             "tap ButtonReveal", "tapat 645 2600", "prefs get UserFullAnswer", "tap LetterElement1",
             "get TutorialsBackground", "prefs get UserAnswerLetter1Saved",
             "prefs get IsTutorInputCompleted", "tap LetterElement2", "quit"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto replies = run.Replies();
    ASSERT_EQ(replies.size(), 13u);
    EXPECT_EQ(replies[1]["activeInHierarchy"], true);
    EXPECT_NE(replies[2].value("text", "").find("Нажми на букву"), std::string::npos);
    for (size_t i = 3; i <= 5; ++i) {
        EXPECT_TRUE(replies[i]["hit"].is_null()) << replies[i];
    }
    EXPECT_EQ(replies[6]["value"], "");
    EXPECT_EQ(replies[7]["hit"], "TutorInputClickBox");
    EXPECT_EQ(replies[8]["activeInHierarchy"], false);
    EXPECT_EQ(replies[9]["value"], "К");
    EXPECT_EQ(replies[10]["value"], "true");
    EXPECT_EQ(replies[11]["hit"], "LetterElement2");
}

// With --commit-events every commit is announced with the digest of the whole store, so a
// process killed later can be checked against what reached the disk.
TEST_F(DriverTest, CommitEventsCarryTheDigestOfWhatReachedTheDisk) {
    const std::vector<std::string> commands = {"frame 3", "tap Letter1Saved", "frame", "frame",
                                               "quit"};
    const SimRun run = Run(commands, "save", "7", {"--commit-events"});
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<json> commits;
    size_t replies = 0;
    for (const auto& line : run.lines) {
        const json parsed = json::parse(line);
        if (parsed.value("event", "") == "commit") {
            commits.push_back(parsed);
            // The tap is reply 2; its letter reaches the disk in the frame of reply 3.
            if (parsed["frame"] == 4) {
                EXPECT_EQ(replies, 2u);
            }
        } else if (!parsed.contains("event")) {
            ++replies;
        }
    }
    ASSERT_FALSE(commits.empty());
    EXPECT_TRUE(
        std::any_of(commits.begin(), commits.end(), [](const json& c) { return c["frame"] == 4; }));
    for (const json& commit : commits) {
        EXPECT_EQ(commit["digest"].get<std::string>().size(), 16u) << commit;
    }
    const auto store = Prefs::Open(root_ / "save" / "prefs.db");
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx",
                  static_cast<unsigned long long>(store->Digest()));
    EXPECT_EQ(commits.back()["digest"], digest);
    EXPECT_EQ(commits.back()["keys"], store->KeyCount());

    const SimRun plain = Run(commands, "plain");
    for (const auto& line : plain.lines) {
        EXPECT_EQ(line.find("\"commit\""), std::string::npos) << line;
    }
}

TEST_F(DriverTest, NetSetsTheReachabilityTheReportsSee) {
    const SimRun run = Run({"frame 2", "net none", "call EventsAnalytics.Event_coins_icon_tap",
                            "net mobile", "call EventsAnalytics.Event_coins_icon_tap", "net 3g"});
    std::vector<std::string> online;
    for (const auto& line : run.lines) {
        const json parsed = json::parse(line);
        if (parsed.value("name", "") == "coins_icon_tap" &&
            parsed.value("event", "") == "analytics.json") {
            const json sent = json::parse(parsed["json"].get<std::string>());
            online.push_back(sent["is_online"]);
        }
    }
    EXPECT_EQ(online, (std::vector<std::string>{"false", "true"}));
    const auto replies = run.Replies();
    ASSERT_EQ(replies.size(), 6u);
    EXPECT_EQ(replies[1]["ok"], true);
    EXPECT_EQ(replies[5]["ok"], false);
}

// An advert on a phone covers the whole screen: taps while it shows reach the advert, not the
// shop under it, which stays open until the advert ends.
TEST_F(DriverTest, TapsWhileAnAdvertShowsReachOnlyTheAdvert) {
    const std::vector<std::string> commands = {"prefs set IsTutorInputCompleted text true",
                                               "frame 2",
                                               "wait 1",
                                               "tap CoinCounter",
                                               "ads load ok",
                                               "tap ShopRewardSquareButton",
                                               "tap ShopCloseButton",
                                               "tapat 10 10",
                                               "ads watch",
                                               "tap ShopCloseButton"};
    const SimRun run = Run(commands, "save", "7", {"--ads", "manual"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto replies = run.Replies();
    ASSERT_EQ(replies.size(), commands.size());
    const char* hits[] = {"ShopRewardSquareButton", "advert", "advert"};
    for (size_t i = 0; i < std::size(hits); ++i) {
        EXPECT_EQ(replies[5 + i].value("hit", json()), hits[i]) << commands[5 + i];
    }
    EXPECT_EQ(replies[8]["ok"], true);  // the advert was still there to watch
    EXPECT_EQ(replies[9].value("hit", json()), "ShopCloseButton");
}

// The ask-friends button shares the card drawn headless; the sheet stays open until the
// driver ends it, and how it ended goes to the log.
TEST_F(DriverTest, AskFriendsSharesTheCardUntilTheDriverEndsTheSheet) {
    const std::vector<std::string> commands = {"prefs set IsTutorInputCompleted text true",
                                               "frame 2",
                                               "share",
                                               "tap ButtonAskFriends",
                                               "frame 2",
                                               "share",
                                               "share completed telegram",
                                               "share",
                                               "share dismissed"};
    const SimRun run = Run(commands, "save", "7", {"--screen", "1081x2401@420"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto replies = run.Replies();
    ASSERT_EQ(replies.size(), commands.size());
    EXPECT_EQ(replies[2]["open"], false);
    EXPECT_EQ(replies[3].value("hit", json()), "ButtonAskFriends");
    EXPECT_EQ(replies[5]["open"], true);
    EXPECT_EQ(replies[7]["open"], false);
    EXPECT_EQ(replies[8]["ok"], false) << "nothing left to dismiss";
    std::vector<json> shares;
    bool ended = false;
    for (const auto& line : run.lines) {
        const json e = json::parse(line);
        if (e.value("event", "") == "share") {
            shares.push_back(e);
        }
        ended |= e.value("event", "") == "log" &&
                 e["text"] == "AskFriends: the share sheet ended: completed, app telegram";
    }
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0]["file"], (root_ / "save/cache/screenshot.png").string());
    EXPECT_EQ(shares[0]["image"], json::array({540, 1200}));
    EXPECT_TRUE(fs::exists(root_ / "save/cache/screenshot.png"));
    EXPECT_TRUE(ended);
}

// A player short of coins leaves a level half-way: the hint notifications show the letters up
// to the first free slot, and more a day later; back 30 hours on, two free letters are in and
// reported, and the notification that opened the game is reported once everything is cancelled.
TEST_F(DriverTest, HalfWayLevelGetsHintNotificationsAndFreeLettersOnComingBack) {
    // Level 86 is ТАКСИ; a first run deals it.
    const SimRun deal =
        Run({"prefs set LevelNumberSaved int 86", "prefs set BalanceCoins int 100", "frame 2",
             "prefs get RightWord", "prefs get Letter1Saved", "prefs get Letter2Saved",
             "prefs get Letter3Saved", "prefs get Letter4Saved", "prefs get Letter5Saved",
             "prefs get Letter6Saved", "prefs get Letter7Saved", "prefs get Letter8Saved",
             "prefs get Letter9Saved", "prefs get Letter10Saved", "prefs get Letter11Saved",
             "prefs get Letter12Saved", "quit"});
    ASSERT_EQ(deal.status, 0) << deal.errors;
    const auto tiles = deal.Replies();
    ASSERT_EQ(tiles[3]["value"], "ТАКСИ");
    const auto tileOf = [&](const std::string& letter) {
        for (int n = 1; n <= 12; ++n) {
            if (tiles[3 + n]["value"] == letter) {
                return "tap LetterElement" + std::to_string(n);
            }
        }
        return std::string("tap nothing");
    };

    // The second run plays Т and А, leaves after 6 s and comes back 30 hours later through the
    // day's hint; the letters come on the first frame back, once the absence is measured.
    const SimRun run = Run(
        {"frame 2", tileOf("Т"), tileOf("А"), "wait 6", "pause", "notifications", "clock +108000",
         "notifications open 2", "resume", "frame 1", "prefs get UserAnswerLetter3Saved",
         "prefs get UserAnswerLetter3SavedColor", "prefs get UserAnswerLetter4Saved",
         "prefs get UserAnswerLetter4SavedColor", "focus true", "notifications", "quit"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto replies = run.Replies();
    ASSERT_EQ(replies.size(), 17u);
    const json listed = replies[5]["notifications"];
    ASSERT_EQ(listed.size(), 6u) << listed.dump();
    struct Expected {
        const char* group;
        const char* fireTime;
        int letters;  // 0: a reminder
    };
    const Expected expected[] = {
        {"4hoursFreeHint", "2024-03-01T16:00:06", 3}, {"24hoursFreeHint", "2024-03-02T12:00:06", 4},
        {"48hours", "2024-03-03T12:00:06", 0},        {"72hours", "2024-03-04T12:00:06", 0},
        {"96hours", "2024-03-05T12:00:06", 0},        {"120hours", "2024-03-06T12:00:06", 0}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        const json& n = listed[i];
        SCOPED_TRACE(n.dump());
        EXPECT_EQ(n["id"], static_cast<int>(i) + 1);
        EXPECT_EQ(n["group"], expected[i].group);
        EXPECT_EQ(n["fireTime"], expected[i].fireTime);
        EXPECT_EQ(n["state"], "scheduled");
        if (expected[i].letters == 0) {
            continue;
        }
        // One of the seven hint templates, with the letters the player has plus the promise.
        const std::string shown = OpenedLetters({"Т", "А", "К", "С", "И"}, expected[i].letters);
        bool oneOfThem = false;
        for (int t = 1; t <= kHintTemplates; ++t) {
            const auto text = HintText(t, expected[i].letters, shown, 86);
            oneOfThem = oneOfThem || (n["title"] == text->title && n["body"] == text->body);
        }
        EXPECT_TRUE(oneOfThem) << "letters " << shown;
    }
    EXPECT_EQ(replies[10]["value"], "К");
    EXPECT_EQ(replies[11]["value"], "green");
    EXPECT_EQ(replies[12]["value"], "С");
    EXPECT_EQ(replies[13]["value"], "green");
    EXPECT_EQ(replies[15]["notifications"], json::array());

    std::vector<json> freeLetters;
    std::vector<json> opened;
    for (const auto& line : run.lines) {
        const json parsed = json::parse(line);
        if (parsed.value("event", "") == "analytics.json") {
            const json params = json::parse(parsed["json"].get<std::string>());
            if (parsed["name"] == "free_hint_reveal_letter") {
                freeLetters.push_back(params);
            } else if (parsed["name"] == "local_notification_open") {
                opened.push_back(params);
            }
        }
    }
    ASSERT_EQ(freeLetters.size(), 2u);
    for (const json& report : freeLetters) {
        EXPECT_EQ(report["time_since_last_open_hour"], "30");
        EXPECT_EQ(report["time_since_last_open_min"], "1800");
        EXPECT_EQ(report["word_correct_meaning"], "ТАКСИ");
    }
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["trigger"], "24hoursFreeHint");
    EXPECT_EQ(opened[0]["title"], listed[1]["title"]);
}

}  // namespace
}  // namespace lumika
