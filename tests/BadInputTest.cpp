// Bad input never crashes the game nor costs the player progress: damaged save files, saved keys
// of the wrong type or full of garbage, slot numbers out of range, and broken data files.
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "hosts/headless/Driver.h"
#include "state/GameDates.h"
#include "state/SavedKeys.h"
#include "support/ChildProcess.h"

namespace lumika::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Far longer than any run here takes, even sanitized: a run that takes this long hangs.
constexpr double kTimeoutSeconds = 120;

// Binary mode keeps the bytes as they are, which the byte-for-byte comparisons of save files
// depend on. A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed at the
// end of the statement, and a child process started next sees the whole content.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
    std::map<std::string, std::string> out;
    // Subfolders are not descended into, and a folder that does not exist throws, so a run must
    // have made the save folder first. The map orders the files by name, so two snapshots compare
    // equal whatever order the directory lists them in. A file added or removed makes them differ
    // as much as a changed byte does.
    for (const auto& entry : fs::directory_iterator(folder)) {
        out[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    return out;
}

// One finished run of lumika-sim. Its standard output mixes replies to commands with lines for
// events, told apart by the "event" field; Replies() and LogTexts() each pick out their own share.
struct SimRun {
    int status = -1;                 // exit status; -1 when killed by a signal
    std::vector<std::string> lines;  // standard output
    std::string errors;              // standard error

    // What is left after dropping the event lines, in the order printed, so replies[i] answers the
    // command at index i; "quit" is answered too, and four commands give four replies. Parsing
    // runs with exceptions off: a line that is not JSON becomes a discarded value and stays in the
    // list, where it upsets the expected count instead of vanishing.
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
    // Texts of the events whose kind is "log". Lines that are not JSON objects are passed over,
    // and a log event without a text counts as an empty string.
    std::vector<std::string> LogTexts() const {
        std::vector<std::string> out;
        for (const auto& line : lines) {
            const json parsed = json::parse(line, nullptr, false);
            if (parsed.is_object() && parsed.value("event", "") == "log") {
                out.push_back(parsed.value("text", ""));
            }
        }
        return out;
    }
};

// A game with a save folder and its own data folder, and runs of the real lumika-sim on them.
class BadInputTest : public GameFixture {
protected:
    // Each test gets its own copies of the data files, so it can break, replace or delete them
    // without touching the source data or another test.
    void SetUp() override {
        GameFixture::SetUp();
        for (const char* file : {"scene.json", "levels.json", "settings.json", "resources.json"}) {
            fs::copy_file(fs::path(LUMIKA_SOURCE_DATA_DIR) / file, data() / file);
        }
    }

    // Makes the folder on the way, which costs nothing once it exists, so callers can write into
    // it at once. save() does not do this: a test that puts a file there before any game has run
    // must create the folder itself.
    fs::path data() {
        fs::create_directories(root_ / "data");
        return root_ / "data";
    }
    fs::path save() const { return root_ / "save"; }

    // Runs lumika-sim on this test's data and save folders with the commands on its input.
    SimRun Sim(const std::vector<std::string>& commands, std::vector<std::string> args = {}) {
        std::string input;
        for (const auto& c : commands) {
            input += c + "\n";
        }
        // A fixed seed, clock and UTC offset make runs repeatable. The caller's options are
        // appended after these, and the option tests rely on it: a case that passes its own
        // "--now" still runs at the +03:00 given here unless it overrides that as well.
        std::vector<std::string> all = {
            "--data", data().string(),       "--save",       save().string(), "--seed", "7",
            "--now",  "2024-03-01T12:00:00", "--utc-offset", "+03:00"};
        all.insert(all.end(), args.begin(), args.end());
        const ChildRun child = RunChild(LUMIKA_SIM_BINARY, all, input, kTimeoutSeconds);
        SimRun run;
        run.status = child.code;
        run.errors = child.err;
        run.lines = Lines(child.out);
        return run;
    }

    // Logged lines since the last call.
    std::vector<std::string> Logged() {
        // Draining takes effects of all kinds, so those that are not logs are dropped here.
        // Calling this and ignoring the result is how a test discards what was logged so far.
        std::vector<std::string> out;
        for (const Effect& e : engine_->effects().Drain()) {
            if (e.kind == "log") {
                out.push_back(e.fields.value("text", ""));
            }
        }
        return out;
    }

    // The game closed and its save folder gone, for the next case of a table.
    void Forget() {
        // The game goes first, so that it no longer holds the store open when its folder is
        // deleted. Both steps do nothing when there is no game or no folder, so the first case of
        // a table can call this too.
        engine_.reset();
        fs::remove_all(save());
    }
};

// Looks for the part as a plain substring, so tests pin down the telling piece of a message and
// not its whole wording. An empty list gives false.
bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A store of ours after a short game, to be damaged.
void MakeOurStore(const fs::path& file) {
    // The 200 values alone take 12,000 bytes, so the file is long enough to be cut in the middle
    // of its data. Value i is sixty copies of the letter 'a' + i % 26: Key7 is all "h", Key8 all
    // "i". The store closes when prefs goes out of scope, before the caller touches the file.
    auto prefs = Prefs::Open(file);
    for (int i = 0; i < 200; ++i) {
        prefs->SetString("Key" + std::to_string(i), std::string(60, 'a' + i % 26));
    }
    prefs->SetInt("LevelNumberSaved", 40);
}

// A sound SQLite file that lacks our table: SQLite opens it without complaint, so the game has to
// notice by the content that it is not its own store. The ASSERT macros need a function returning
// void, and on failure they leave this helper, not the test that called it.
void MakeOtherProgramsDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                           "INSERT INTO notes(body) VALUES('купить хлеб');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// One way to spoil the save. make receives the path of prefs.db in a freshly emptied save folder
// and leaves the spoilt file there.
struct DamagedSaveCase {
    const char* label;
    std::function<void(const fs::path&)> make;
    bool setAside;  // an empty file is a new store, not a damaged one
};

// Each case plants a spoilt prefs.db, remembers its bytes and runs the real program on it. The run
// must end normally at level 1, and the old file must turn up under a new name with the same
// bytes.
TEST_F(BadInputTest, DamagedSaveStartsAFreshGameAndKeepsTheFileAside) {
    const DamagedSaveCase cases[] = {
        {"empty", [](const fs::path& f) { WriteBytes(f, ""); }, false},
        {"truncated",
         [](const fs::path& f) {
             MakeOurStore(f);
             // A SQLite file is a whole number of pages, whose size is a power of two of at least
             // 512 bytes. Half of that plus 100 is therefore no page boundary, and the cut lands
             // inside a page.
             fs::resize_file(f, fs::file_size(f) / 2 + 100);
         },
         true},
        {"random bytes",
         [](const fs::path& f) {
             // This generator gives the same sequence for a given seed on every platform, so the
             // bytes are the same in each run and a failure can be reproduced.
             std::mt19937 random(11);
             std::string bytes(3000, '\0');
             for (char& c : bytes) {
                 c = static_cast<char>(random() & 0xff);
             }
             WriteBytes(f, bytes);
         },
         true},
        {"another program's database", MakeOtherProgramsDatabase, true},
    };
    for (const DamagedSaveCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this the file set aside by the previous case would still be there and be counted
        // again.
        fs::remove_all(save());
        fs::create_directories(save());
        const fs::path file = save() / "prefs.db";
        c.make(file);
        // Taken before the run, because the run moves this file away and puts a new store in its
        // place.
        const std::string damaged = ReadBytes(file);

        const SimRun run = Sim({"frame", "prefs get LevelNumberSaved", "get LevelNumUI", "quit"});
        ASSERT_EQ(run.status, 0) << run.errors;
        const auto replies = run.Replies();
        ASSERT_EQ(replies.size(), 4u);
        EXPECT_EQ(replies[1]["value"], 1);
        EXPECT_EQ(replies[2]["text"], "УРОВЕНЬ 1");

        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(save())) {
            const std::string name = entry.path().filename().string();
            // Files ending in -wal and -shm are SQLite's companions of a database and may be set
            // aside along with it. They are left out so that the count below is of databases
            // alone.
            if (name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                aside.push_back(entry.path());
            }
        }
        const std::vector<std::string> logs = run.LogTexts();
        // SQLite treats a file of zero bytes as a new database. Nothing is lost by using it, so
        // there must be neither a copy set aside nor a log line about it.
        if (!c.setAside) {
            EXPECT_TRUE(aside.empty());
            EXPECT_FALSE(AnyContains(logs, "prefs.db")) << ::testing::PrintToString(logs);
            continue;
        }
        ASSERT_EQ(aside.size(), 1u);
        // Equal bytes show that the file was kept as found, not repaired or rewritten on the way.
        // The log must then give its full path, so that it can be found again.
        EXPECT_EQ(ReadBytes(aside[0]), damaged);
        EXPECT_TRUE(AnyContains(logs, aside[0].string())) << ::testing::PrintToString(logs);
    }
}

// One unreadable row costs that key, not the level and the coins.
TEST_F(BadInputTest, UnreadableRowCostsOnlyItsKey) {
    const fs::path file = save() / "prefs.db";
    MakeOurStore(file);
    // The row is damaged through SQLite itself: Key7 keeps its row and its type, but its text
    // becomes NULL. The file as a whole stays a valid store, so it must not be set aside as in the
    // test above.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Migrated already, so level 40 is the game's own and not the earlier version's.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('NoCodeDataMigrated', 1, 'true', NULL);"
                           "UPDATE prefs SET text_value = NULL WHERE key = 'Key7'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    const SimRun run =
        Sim({"prefs get LevelNumberSaved", "prefs get Key7", "prefs get Key8", "quit"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto replies = run.Replies();
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[0]["value"], 40);
    EXPECT_EQ(replies[1]["type"], "missing");
    // Key8 was written right after the damaged row; index 8 gives the letter 'a' + 8, "i", sixty
    // times. Together with level 40 it shows that the rest of the store was read in full.
    EXPECT_EQ(replies[2]["value"], std::string(60, 'a' + 8));
    EXPECT_TRUE(AnyContains(run.LogTexts(), "dropped key \"Key7\""))
        << ::testing::PrintToString(run.LogTexts());
}

// One bad saved value. seed runs after the common keys have been written, so it can replace any of
// them; play may be empty, and then check looks at the game as it stands right after launch.
struct KeyCase {
    const char* label;
    std::function<void(Prefs&)> seed;
    std::function<void()> play;  // after the first frame
    std::function<void()> check;
};

TEST_F(BadInputTest, SavedKeysOfTheWrongTypeOrWithGarbageAreSurvived) {
    // Three short words replace the pack, so the outcome is known: winning level 1 leads to level
    // 2, and level 10,000,000 is far beyond the end.
    levels_ = WriteLevels({"КОТ", "ДОМ", "ЛЕС"});
    // Level 1 deals КОТ on tiles 1 to 3; four seconds of frames pay the coins and move on.
    const auto solveAndContinue = [this] {
        for (int tile = 1; tile <= 3; ++tile) {
            level().answer.OptionLetterClick(tile);
        }
        level().winScreen.YellowBtnWinScreenClick();
        for (int i = 0; i < 240; ++i) {
            engine_->Frame(1.0 / 60);
        }
    };
    // Builds the check shared by the unusable level numbers. The log must say what the key held,
    // the level must be dealt anew as level 1, and the 450 coins seeded must still be there. The
    // returned function copies held, because it runs long after this call has returned.
    const auto startsOverAtLevelOne = [this](const std::string& held) {
        return [this, held] {
            EXPECT_TRUE(AnyContains(Logged(), "\"LevelNumberSaved\" holds " + held));
            EXPECT_EQ(prefs().TypeOf("LevelNumberSaved"), Prefs::ValueType::Int);
            EXPECT_EQ(prefs().GetInt("LevelNumberSaved"), 1);
            EXPECT_EQ(prefs().GetString("RightWord"), "КОТ");
            EXPECT_EQ(prefs().GetString(keys::OptionLetter(1).name), "К");
            EXPECT_EQ(Object("LevelNumUI").text->text, "УРОВЕНЬ 1");
            EXPECT_EQ(prefs().GetInt("BalanceCoins"), 450);
        };
    };
    const KeyCase cases[] = {
        {"level number as text",
         [](Prefs& p) { p.SetString("LevelNumberSaved", "2"); },
         {},
         startsOverAtLevelOne("the text \"2\"")},
        {"level number 0",
         [](Prefs& p) { p.SetInt("LevelNumberSaved", 0); },
         {},
         startsOverAtLevelOne("0")},
        {"negative level number",
         [](Prefs& p) { p.SetInt("LevelNumberSaved", INT_MIN); },
         {},
         startsOverAtLevelOne(std::to_string(INT_MIN))},
        {"level number far past the catalogue",
         [](Prefs& p) { p.SetInt("LevelNumberSaved", 10'000'000); },
         {},
         [this] {
             // A number past the end is still a valid one, unlike 0 or a negative: it is kept, the
             // popup is shown and no word is dealt. Resetting it to 1 would cost the player all
             // progress.
             EXPECT_TRUE(Object("PopUpComingSoon").ActiveSelf());
             EXPECT_EQ(prefs().GetInt("LevelNumberSaved"), 10'000'000);
             EXPECT_FALSE(prefs().HasKey("RightWord"));
         }},
        {"right word as an integer",
         [](Prefs& p) {
             // This flag says the level has already been dealt, so the game would carry on with
             // the stored word. That word is an integer here, so the level has to be dealt again,
             // without touching the level number or the coins.
             p.SetString("LevelVariablesSet", "true");
             p.SetInt("RightWord", 3);
         },
         {},
         [this] {
             EXPECT_EQ(prefs().GetString("RightWord"), "КОТ");
             EXPECT_EQ(prefs().GetInt("LevelNumberSaved"), 1);
             EXPECT_EQ(prefs().GetInt("BalanceCoins"), 450);
         }},
        {"coins as text: kept until a win pays, then logged",
         [](Prefs& p) { p.SetString("BalanceCoins", "450"); },
         [this, solveAndContinue] {
             // Launching alone must not rewrite the value. It is replaced once the win has a new
             // balance to store.
             EXPECT_EQ(prefs().GetString("BalanceCoins"), "450");
             solveAndContinue();
         },
         [this] {
             EXPECT_TRUE(AnyContains(Logged(), "\"BalanceCoins\" holds the text \"450\""));
             // The text is not converted to a number: had it been read as 450, paying for the win
             // would have left more than that.
             EXPECT_EQ(prefs().GetInt("BalanceCoins"), 4);
             EXPECT_EQ(prefs().GetInt("LevelNumberSaved"), 2);
         }},
        {"coins at the top of the range", [](Prefs& p) { p.SetInt("BalanceCoins", INT_MAX); },
         solveAndContinue,
         [this] {
             // Adding the reward to the largest 32-bit integer must stop there instead of wrapping
             // to a negative balance, and the win must still lead on to level 2.
             EXPECT_EQ(prefs().GetInt("BalanceCoins"), INT_MAX);
             EXPECT_EQ(prefs().GetInt("LevelNumberSaved"), 2);
         }},
        {"attempts at the top of the range",
         [](Prefs& p) { p.SetInt("word_formed__attempts_used_count", INT_MAX); },
         [this] {
             // Tiles 1 to 3 spell КОТ, so tapping them backwards gives ТОК: a full answer that is
             // wrong, which uses up an attempt. The counter already stands at its largest value
             // and has to stay there.
             for (int tile : {3, 2, 1}) {
                 level().answer.OptionLetterClick(tile);
             }
             engine_->Frame(1.0 / 60);
         },
         [this] {
             EXPECT_EQ(prefs().GetString("UserFullAnswer"), "ТОК");
             EXPECT_EQ(prefs().GetInt("word_formed__attempts_used_count"), INT_MAX);
         }},
        {"shop block time that is no date",
         [](Prefs& p) { p.SetString("ShopRewordTimeBlockFinish", "soon"); },
         {},
         [this] {
             // The text that is no date is left in place and the rewarded-ad timer counts as not
             // running, so a bad value does not keep the reward blocked.
             EXPECT_EQ(prefs().GetString("ShopRewordTimeBlockFinish"), "soon");
             EXPECT_EQ(prefs().GetString("Event_rewarded_ad_timer"), "false");
         }},
        {"last seen that is no number", [](Prefs& p) { p.SetString("sysString", "вчера"); },
         [this] {
             // Six seconds of play at 60 frames a second, by the end of which the game has stored
             // a fresh last-seen value over the unreadable one.
             for (int i = 0; i < 6 * 60; ++i) {
                 engine_->Frame(1.0 / 60);
             }
         },
         [this] {
             EXPECT_TRUE(DecodeLastSeen(prefs().GetString("sysString"), 180).has_value())
                 << prefs().GetString("sysString");
         }},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.label);
        Forget();
        // A sound starting point: migration counts as done, so the keys are taken as the game's
        // own, and with LevelVariablesSet "false" the launch deals level 1 itself. The case's own
        // seed comes last, so its bad value stands.
        Seed([&c](Prefs& p) {
            p.SetString("NoCodeDataMigrated", "true");
            p.SetInt("LevelNumberSaved", 1);
            p.SetInt("BalanceCoins", 450);
            p.SetString("LevelVariablesSet", "false");
            c.seed(p);
        });
        Launch();
        if (c.play) {
            c.play();
        }
        c.check();
    }
}

// The letter К lies in answer slot 1 and was taken from tile 4, but the saved origin names no
// tile. Taking the letter back must empty the slot and log the origin, without writing a state for
// a tile that does not exist. Origins "0" and "13" lie just outside the valid 1 to 12.
TEST_F(BadInputTest, LetterWhoseOriginIsNoTileLeavesItsSlotWithoutABogusKey) {
    levels_ = WriteLevels({"КОТ"});
    for (const char* origin : {"abc", "0", "13", "-1", ""}) {
        SCOPED_TRACE(std::string("origin \"") + origin + "\"");
        Forget();
        Seed([origin](Prefs& p) {
            p.SetString("NoCodeDataMigrated", "true");
            p.SetInt("LevelNumberSaved", 1);
            p.SetString("LevelVariablesSet", "true");
            p.SetString("RightWord", "КОТ");
            const char* letters[] = {"А", "Т", "Б", "К", "В", "Г", "Д", "Е", "О", "Ж", "Ш", "И"};
            for (int n = 1; n <= 12; ++n) {
                p.SetString(keys::OptionLetter(n).name, letters[n - 1]);
                // Tile 4 holds the К that now lies in the answer, so it is inactive while the
                // other eleven can still be tapped.
                p.SetString(keys::OptionState(n).name, n == 4 ? "inactive" : "active");
            }
            for (int k = 1; k <= 8; ++k) {
                p.SetString(keys::AnswerLetter(k).name, k == 1 ? "К" : "");
                p.SetString(keys::AnswerColor(k).name, "white");
            }
            p.SetString(keys::AnswerPosition(1).name, origin);
        });
        Launch();
        // Throws away what the launch logged, so the check after the tap sees just what the tap
        // itself logged.
        Logged();
        level().answer.AnswerLetterClick(1);

        EXPECT_EQ(prefs().GetString(keys::AnswerLetter(1).name), "");
        EXPECT_EQ(prefs().GetString("UserFullAnswer"), "");
        EXPECT_EQ(Object("UserAnswerLetter1Txt").text->text, "");
        EXPECT_TRUE(AnyContains(Logged(), std::string("from \"") + origin + "\""));
        // With the origin unreadable, no tile is given its letter back: tile 4 stays inactive and
        // the others stay active. Guessing a tile would show up here.
        for (int n = 1; n <= 12; ++n) {
            EXPECT_EQ(prefs().GetString(keys::OptionState(n).name), n == 4 ? "inactive" : "active")
                << n;
        }
        // Twelve state keys were seeded. A thirteenth would mean that the bad origin had been
        // pasted into a key name, as in "Letter13SavedState", and it would then stay in the
        // player's store.
        std::vector<std::string> stateKeys;
        prefs().ForEach([&](std::string_view key, Prefs::ValueType, std::string_view, int32_t) {
            if (key.starts_with("Letter") && key.ends_with("SavedState")) {
                stateKeys.emplace_back(key);
            }
        });
        EXPECT_EQ(stateKeys.size(), 12u) << ::testing::PrintToString(stateKeys);
    }
}

// Sends the calls through the text driver, which takes any integer, so the range check has to be
// in the game. The numbers tried are the neighbours of the valid ranges, 0 and 13 for the twelve
// tiles and 0 and 9 for the eight answer slots, and both ends of the 32-bit range, where adding or
// subtracting one to get an index would overflow.
TEST_F(BadInputTest, SlotNumbersOutOfRangeThroughTheDriverDoNothing) {
    Launch();
    level().answer.OptionLetterClick(1);  // a letter in answer slot 1, so taking back has something
    engine_->Frame(1.0 / 60);
    // Clears the effects of the launch and the first tap, so that they cannot be taken for output
    // of the commands below.
    engine_->effects().Drain();
    // All saved keys as text and integer joined by a slash. Comparing the whole store catches a
    // stray new key as well as a changed value.
    const auto snapshot = [this] {
        std::map<std::string, std::string> out;
        prefs().ForEach(
            [&](std::string_view key, Prefs::ValueType, std::string_view text, int32_t value) {
                out[std::string(key)] = std::string(text) + "/" + std::to_string(value);
            });
        return out;
    };
    const auto before = snapshot();
    std::ostringstream printed;
    Driver driver(*engine_, printed);
    for (const char* command :
         {"call LevelVariables.OptionLetterClick 0", "call LevelVariables.OptionLetterClick 13",
          "call LevelVariables.OptionLetterClick -5",
          "call LevelVariables.OptionLetterClick 2147483647",
          "call LevelVariables.AnswerLetterClick 0", "call LevelVariables.AnswerLetterClick 9",
          "call LevelVariables.AnswerLetterClick -2147483648"}) {
        SCOPED_TRACE(command);
        // Drops the previous command's reply, so the exact comparison below is about this command
        // alone.
        printed.str("");
        driver.Execute(command);
        EXPECT_EQ(printed.str(), "{\"ok\":true}\n");  // no sound, report or log before it
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_EQ(Object("UserAnswerLetter1Txt").text->text,
              prefs().GetString(keys::OptionLetter(1).name));
}

// One way to spoil the data. When file is set, either edit changes the parsed document or text
// replaces the whole file; when it is null the data stays sound and the fault lies in args.
struct BrokenDataCase {
    const char* label;
    const char* file;                 // in the data folder; null: none changed
    std::function<void(json&)> edit;  // changes the parsed file; null: see text
    const char* text;                 // the whole file instead
    std::vector<std::string> args;    // more options
    std::vector<std::string> named;   // what standard error must mention
};

// Removes the object called `name` wherever it is in the scene.
bool RemoveObject(json& objects, const std::string& name) {
    // Searches depth first and returns right after erasing, since the erase invalidates the
    // iterator. False means no such object, which the caller asserts on: otherwise a renamed
    // element would leave the scene sound and the case would test nothing.
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if ((*it)["name"] == name) {
            objects.erase(it);
            return true;
        }
        if (it->contains("children") && RemoveObject((*it)["children"], name)) {
            return true;
        }
    }
    return false;
}

// The top-level object called `name`.
json& RootObject(json& scene, const std::string& name) {
    // Gives a reference into the document, so an edit through it changes the scene that is then
    // written out. Nested objects are not searched. With no object to refer to it throws, which
    // ends the test with the missing name.
    for (json& object : scene["objects"]) {
        if (object["name"] == name) {
            return object;
        }
    }
    throw std::runtime_error("no top-level object " + name);
}

TEST_F(BadInputTest, BrokenDataFileStopsWithStatus2AndLeavesTheSaveAlone) {
    // A save with progress, whose files must come through every broken start unchanged.
    const SimRun played = Sim({"frame 2", "tap Letter1Saved", "tap Letter2Saved",
                               "tap Letter3Saved", "tap WinButtonNoReward", "wait 3", "quit"});
    ASSERT_EQ(played.status, 0) << played.errors;
    // Taken once the run has ended, so it holds the finished state of the store. Each broken start
    // below is compared with it.
    const auto saved = FolderBytes(save());
    ASSERT_TRUE(saved.contains("prefs.db"));

    const fs::path legacy = root_ / "legacy.json";
    // Many JSON parsers quietly keep the last of two equal names, which here would give level 8.
    // The game has to report the repeat instead of picking one.
    WriteBytes(legacy, R"({"LevelNumberSaved": 7, "BalanceCoins": 450, "LevelNumberSaved": 8})");
    // The two numbers out of range would look valid if cut to 32 bits: 4294967297 would become 1
    // and -2147483649 would become 2147483647. The message must therefore show the number as the
    // file has it.
    const BrokenDataCase cases[] = {
        {"scene: invalid JSON", "scene.json", {}, R"({"objects": [)", {}, {"not valid JSON"}},
        {"scene: unknown component",
         "scene.json",
         [](json& scene) {
             RootObject(scene, "GameManager")["components"]["NoSuchHelper"] = json::object();
         },
         nullptr,
         {},
         {"GameManager", "NoSuchHelper"}},
        {"scene: missing element",
         "scene.json",
         [](json& scene) { ASSERT_TRUE(RemoveObject(scene["objects"], "LevelNumUI")); },
         nullptr,
         {},
         {"missing scene element", "LevelNumUI"}},
        {"scene: children that are no list",
         "scene.json",
         [](json& scene) { RootObject(scene, "AnalyticsObject")["children"] = 5; },
         nullptr,
         {},
         {"AnalyticsObject", "\"children\""}},
        {"scene: canvas that is no object",
         "scene.json",
         [](json& scene) { scene["canvas"] = "big"; },
         nullptr,
         {},
         {"canvas"}},
        {"level pack: invalid JSON",
         "levels.json",
         {},
         R"({"NumOfItems": [{"num": 1,)",
         {},
         {"not valid JSON"}},
        {"level pack: num used twice",
         "levels.json",
         [](json& pack) { pack["NumOfItems"][1]["num"] = pack["NumOfItems"][0]["num"]; },
         nullptr,
         {},
         {"NumOfItems[1]", "twice"}},
        {"level pack: num past the 32-bit range",
         "levels.json",
         [](json& pack) { pack["NumOfItems"][1]["num"] = 4294967297; },  // 2^32 + 1
         nullptr,
         {},
         {"NumOfItems[1] (num 4294967297", "not from -2147483648 to 2147483647"}},
        {"level pack: num below the 32-bit range",
         "levels.json",
         [](json& pack) { pack["NumOfItems"][3]["num"] = -2147483649LL; },
         nullptr,
         {},
         {"NumOfItems[3] (num -2147483649", "not from -2147483648 to 2147483647"}},
        {"level pack: bad word",
         "levels.json",
         [](json& pack) { pack["NumOfItems"][2]["word"] = "CAT"; },
         nullptr,
         {},
         {"NumOfItems[2]", "\"CAT\""}},
        {"settings: missing field",
         "settings.json",
         [](json& s) { s.erase("appVersion"); },
         nullptr,
         {},
         {"\"appVersion\""}},
        {"manifest: not an object", "resources.json", {}, "[]", {}, {"expected an object"}},
        {"manifest: path outside the project",
         "resources.json",
         [](json& m) { m["sprites"]["letter_new"] = "../x.svg"; },
         nullptr,
         {},
         {"letter_new", "inside the project"}},
        {"legacy file: a name declared twice",
         nullptr,
         {},
         nullptr,
         {"--legacy", legacy.string()},
         {legacy.string(), "LevelNumberSaved", "twice"}},
    };
    for (const BrokenDataCase& c : cases) {
        SCOPED_TRACE(c.label);
        fs::path file;
        std::string original;
        if (c.file != nullptr) {
            file = data() / c.file;
            // Kept so that the file can be put back at the end of the case; each case then breaks
            // one file while the others are sound.
            original = ReadBytes(file);
            if (c.edit) {
                json doc = json::parse(original);
                c.edit(doc);
                WriteBytes(file, doc.dump());
            } else {
                WriteBytes(file, c.text);
            }
        }
        const SimRun run = Sim({"frame", "quit"}, c.args);
        EXPECT_EQ(run.status, 2) << run.errors;
        // No output means that not even the first command was carried out: the data is checked
        // before the game starts. The message calls front() just on failure, when there is a line
        // to show.
        EXPECT_TRUE(run.lines.empty()) << run.lines.front();
        if (c.file != nullptr) {
            EXPECT_NE(run.errors.find(file.string()), std::string::npos) << run.errors;
        }
        for (const auto& item : c.named) {
            EXPECT_NE(run.errors.find(item), std::string::npos) << item << " in: " << run.errors;
        }
        // Compares the whole folder, so it also fails if a broken start set the save aside, added
        // a file or began a new game.
        EXPECT_EQ(FolderBytes(save()), saved);
        if (c.file != nullptr) {
            WriteBytes(file, original);
        }
    }
}

// One unreadable input for one of the programs. The fault is either a data file turned into a
// folder or a path passed in args.
struct UnreadableCase {
    const char* label;
    const char* program;
    const char* folderInstead;       // the data file replaced by a folder; null: none
    std::vector<std::string> args;   // before the test's own
    std::vector<std::string> named;  // what the output must mention
};

// A data file that is a folder, or whose reading fails, is a load error naming it, in every
// program that reads one; a read error used to escape the JSON parser and abort.
TEST_F(BadInputTest, DataFileThatCannotBeReadStopsEveryProgramWithStatus2) {
    const SimRun played = Sim({"frame 2", "tap Letter1Saved", "quit"});
    ASSERT_EQ(played.status, 0) << played.errors;
    const auto saved = FolderBytes(save());
    const fs::path folder = root_ / "a-folder";
    fs::create_directories(folder);
    // This path is Linux's view of the process's own memory. Opening it works and the first read
    // fails, as nothing is mapped at address 0, so it reaches the error path that a missing file
    // would not.
    const std::string mem = "/proc/self/mem";  // a file whose every read fails
    const std::string isFolder = ": cannot be read: it is a folder";
    const auto inData = [this](const char* file) { return (data() / file).string(); };
    // A std::string, so that the comparison with c.program below is by content. Comparing two
    // character pointers would compare addresses.
    const std::string pack = LUMIKA_PACK_BINARY;
    const UnreadableCase cases[] = {
        {"scene", LUMIKA_SIM_BINARY, "scene.json", {}, {inData("scene.json") + isFolder}},
        {"level pack", LUMIKA_SIM_BINARY, "levels.json", {}, {inData("levels.json") + isFolder}},
        {"settings", LUMIKA_SIM_BINARY, "settings.json", {}, {inData("settings.json") + isFolder}},
        {"manifest",
         LUMIKA_SIM_BINARY,
         "resources.json",
         {},
         {inData("resources.json") + isFolder}},
        {"--levels a folder",
         LUMIKA_SIM_BINARY,
         nullptr,
         {"--levels", folder.string()},
         {folder.string() + isFolder}},
        {"--levels unreadable",
         LUMIKA_SIM_BINARY,
         nullptr,
         {"--levels", mem},
         {mem + ": cannot be read: "}},
        {"--legacy unreadable",
         LUMIKA_SIM_BINARY,
         nullptr,
         {"--legacy", mem},
         {"legacy store " + mem + ": cannot be read: "}},
        {"--legacy a folder",
         LUMIKA_SIM_BINARY,
         nullptr,
         {"--legacy", folder.string()},
         {"legacy store " + folder.string() + ": not a readable file"}},
        {"desktop: level pack",
         LUMIKA_DESKTOP_BINARY,
         "levels.json",
         {},
         {inData("levels.json") + isFolder}},
        {"desktop: --levels unreadable",
         LUMIKA_DESKTOP_BINARY,
         nullptr,
         {"--levels", mem},
         {mem + ": cannot be read: "}},
        {"pack tool: a folder",
         LUMIKA_PACK_BINARY,
         nullptr,
         {"validate", folder.string()},
         {folder.string() + isFolder}},
        {"pack tool: unreadable",
         LUMIKA_PACK_BINARY,
         nullptr,
         {"validate", mem},
         {mem + ": cannot be read: "}},
        {"pack tool: manifest a folder",
         LUMIKA_PACK_BINARY,
         nullptr,
         {"validate", inData("levels.json"), "--manifest", folder.string()},
         {folder.string() + isFolder}},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path file = c.folderInstead != nullptr ? data() / c.folderInstead : fs::path();
        const std::string original = c.folderInstead != nullptr ? ReadBytes(file) : "";
        if (c.folderInstead != nullptr) {
            fs::remove(file);
            // The folder gets something inside, so that it is not merely empty. That is why
            // putting the file back needs remove_all and not remove.
            fs::create_directories(file / "inside");
        }
        std::vector<std::string> args = c.args;
        // The pack tool is run with the case's arguments alone; the game folders are options of
        // the other two programs.
        if (c.program != pack) {
            args.insert(args.end(), {"--data", data().string(), "--save", save().string()});
        }
        const fs::path shot = root_ / "shot.png";
        if (c.program == std::string(LUMIKA_DESKTOP_BINARY)) {
            args.insert(args.end(), {"--screenshot", shot.string()});
        }
        const ChildRun run = RunChild(c.program, args, "frame\nquit\n", kTimeoutSeconds);
        // Both streams are searched together, so the case does not depend on which one a program
        // uses for its message.
        const std::string printed = run.out + run.err;
        EXPECT_TRUE(run.Exited(2)) << run.Describe() << "\n" << printed;
        for (const auto& item : c.named) {
            EXPECT_NE(printed.find(item), std::string::npos) << item << " in: " << printed;
        }
        // The C++ runtime prints this word when an exception escapes and the program aborts. With
        // the exit status above it shows that the error was caught and reported.
        EXPECT_EQ(printed.find("terminate"), std::string::npos) << printed;
        EXPECT_EQ(FolderBytes(save()), saved);
        EXPECT_FALSE(fs::exists(shot));
        if (c.folderInstead != nullptr) {
            fs::remove_all(file);
            WriteBytes(file, original);
        }
    }
}

// One set of options for one of the two programs. Good runs stand beside the refused ones, so a
// check that became too strict fails here as well.
struct OptionCase {
    bool desktop;                   // lumika --screenshot, else lumika-sim
    std::vector<std::string> args;  // after the test's own, so they win
    const char* named;              // what standard error must mention; null: the run is good
};

// Every number an option takes has its range (docs/driver.md); outside it the program stops
// with status 2 and names the option, and the ends of each range still run.
TEST_F(BadInputTest, OptionOutsideItsRangeStopsWithStatus2) {
    // Some cases sit right on an edge. 18446744073709551616 is 2^64, one more than the largest
    // seed. At +03:00, 02:59:59 on the first day of year 1 is 23:59:59 of the day before in UTC,
    // while 03:00:00 is exactly midnight and runs. At -01:00, 23:00:00 on the last day of 9999 is
    // already year 10000 in UTC.
    const OptionCase cases[] = {
        {false, {"--seed", "-1"}, "--seed"},  // used to wrap round to 2^64 - 1
        {false, {"--seed", "18446744073709551616"}, "--seed"},
        {false, {"--seed", "+5"}, "--seed"},
        {false, {"--seed", "18446744073709551615"}, nullptr},
        {false, {"--now", "0001-01-01T02:59:59"}, "--now"},  // at +03:00: before year 1 in UTC
        {false, {"--now", "9999-12-31T23:00:00", "--utc-offset", "-01:00"}, "--now"},
        {false, {"--now", "0001-01-01T03:00:00"}, nullptr},
        {false, {"--now", "9999-12-31T23:59:59"}, nullptr},
        {false, {"--utc-offset", "+24:00"}, "--utc-offset"},
        {false, {"--utc-offset", "-23:59"}, nullptr},
        {false, {"--screen", "1290x2796"}, "--screen"},
        {false, {"--screen", "0x2796@460"}, "--screen"},
        {false, {"--screen", "1290x2796@460"}, nullptr},
        {false, {"--level", "0"}, "--level"},
        {false, {"--level", "2147483648"}, "--level"},
        {false, {"--level", "2147483647"}, nullptr},  // past the pack: the no-new-levels popup
        {false, {"--set", "LevelVariables.ClassicLevelPlusCoins=4294967297"}, "4294967297"},
        {false, {"--set", "LevelVariables.ClassicLevelPlusCoins=1e300"}, "ClassicLevelPlusCoins"},
        {false, {"--set", "LevelVariables.ClassicLevelPlusCoins=2.5"}, "ClassicLevelPlusCoins"},
        {false, {"--set", "LevelVariables.ClassicLevelPlusCoins=2147483647"}, nullptr},
        {false, {"--set", "LevelVariables.LeftTimeBeforeSave=1e300"}, "LeftTimeBeforeSave"},
        {true, {"--frames", "1e9"}, "--frames"},  // used to run a single frame
        {true, {"--frames", "10000001"}, "--frames"},
        {true, {"--frames", "-1"}, "--frames"},
        {true, {"--frames", "0"}, nullptr},
        {true, {"--size", "645x1398x"}, "--size"},
        {true, {"--size", "8193x100"}, "--size"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        int status = -1;
        std::string errors;
        if (c.desktop) {
            std::vector<std::string> args = {"--data",       data().string(),
                                             "--save",       save().string(),
                                             "--screenshot", (root_ / "shot.png").string()};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const ChildRun run = RunChild(LUMIKA_DESKTOP_BINARY, args, {}, kTimeoutSeconds);
            status = run.code;
            errors = run.err;
        } else {
            const SimRun run = Sim({"frame", "quit"}, c.args);
            status = run.status;
            errors = run.errors;
        }
        // A good case needs nothing more than a normal end. Such runs play on the shared save
        // folder, so this test does not compare the save.
        if (c.named == nullptr) {
            EXPECT_EQ(status, 0) << errors;
            continue;
        }
        EXPECT_EQ(status, 2) << errors;
        EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
    }
}

// One --set argument and the verdict expected on it, the same for both programs.
struct SetValueCase {
    std::string value;  // Component.field=JSON
    const char* why;    // what the field's own check says of it; null: the value is good
};

// A --set value gets the checks a scene file value gets, in both programs: a bad one stops
// the game before it starts, naming the value and why, and the save stays as it was. A
// negative gift or shop reward used to be taken and the balance went below zero.
TEST_F(BadInputTest, SetValueIsCheckedAsASceneValueIs) {
    const SimRun played = Sim({"frame 2", "tap Letter1Saved", "quit"});
    ASSERT_EQ(played.status, 0) << played.errors;
    auto saved = FolderBytes(save());
    // The value after the equals sign is JSON, so texts keep their quotes. Where a limit is
    // tested, the cases show which side it belongs to: a reward or gift of 0 is good and a
    // negative one is not, while a timer of 60 minutes is refused, so the upper end lies outside
    // the range.
    const SetValueCase cases[] = {
        {"WelcomeBack.PopUp1Coins=-500", "a gift cannot take coins: -500"},
        {"WelcomeBack.PopUp3Coins=-1", "a gift cannot take coins: -1"},
        {R"(WelcomeBack.TextDescriptionList=["Привет!"])", "needs at least 3 texts, has 1"},
        {"LevelVariables.ShopAddCoinsFromReword=-5", "must not be negative"},
        {"LevelVariables.ShopRewardTimerMin=60", "must lie between 0 and 60 minutes"},
        {"LevelVariables.RevealBoosterPriceCost=-1", "must not be negative"},
        {"LevelVariables.RemoveBoosterPriceCost=-200", "must not be negative"},
        {"DynamicGrid.rows=0", "at least one row"},
        {R"(SoundsManager.OptionLetterClick="NoSuchClip")", "is not in the resource manifest"},
        {R"(SettingPopUp.PopUpBack2_1="no_such_sprite")", "is not in the resource manifest"},
        {"LevelVariables.ShopAddCoinsFromReword=0", nullptr},
        {"WelcomeBack.PopUp1Coins=0", nullptr},
    };
    for (const bool desktop : {false, true}) {
        for (const SetValueCase& c : cases) {
            SCOPED_TRACE((desktop ? "lumika --set " : "lumika-sim --set ") + c.value);
            int status = -1;
            std::string out;
            std::string errors;
            if (desktop) {
                // With no frames to run, a good value still takes the program through its whole
                // start, where the value is checked, and lets it end by itself.
                const ChildRun run =
                    RunChild(LUMIKA_DESKTOP_BINARY,
                             {"--data", data().string(), "--save", save().string(), "--screenshot",
                              (root_ / "shot.png").string(), "--frames", "0", "--set", c.value},
                             {}, kTimeoutSeconds);
                status = run.code;
                out = run.out;
                errors = run.err;
            } else {
                const SimRun run = Sim({"frame", "quit"}, {"--set", c.value});
                status = run.status;
                errors = run.errors;
                // Joined back into one text, so that the check for no output below serves both
                // programs.
                for (const auto& line : run.lines) {
                    out += line + "\n";
                }
            }
            if (c.why == nullptr) {
                EXPECT_EQ(status, 0) << errors;
                // Later bad values must be compared with the save as this run left it, not with
                // the one from before.
                saved = FolderBytes(save());  // a game played on it
                continue;
            }
            EXPECT_EQ(status, 2) << errors;
            EXPECT_TRUE(out.empty()) << out;
            // The message must open with the option as it was typed. The faulty value comes from
            // the command line, so pointing at the scene file would send the reader to the wrong
            // place.
            const std::string named = "--set " + c.value + ": ";
            EXPECT_NE(errors.find(named), std::string::npos) << named << " in: " << errors;
            EXPECT_NE(errors.find(c.why), std::string::npos) << c.why << " in: " << errors;
            EXPECT_EQ(errors.find("scene.json"), std::string::npos)
                << "the file is sound: " << errors;
            EXPECT_EQ(FolderBytes(save()), saved);
        }
    }
}

// An old store holding a value of a kind the game does not read starts the game on every
// start, the migration's and the later ones: the value counts as undeclared and is logged.
TEST_F(BadInputTest, LegacyValueOfAnotherKindIsLoggedAndTheGameStarts) {
    // The old store has one usable value, the level. The balance is a fraction and the sound
    // setting a list, and neither may stop the start or be forced into a number or a text.
    const fs::path legacy = root_ / "legacy.json";
    WriteBytes(legacy, R"({"LevelNumberSaved": 7, "BalanceCoins": 1.5, "Sounds": [true]})");
    // Both starts use the same save folder, so the second finds the store that the first one
    // migrated. It must run just as well, and log the same two names again.
    for (const char* start : {"migrating", "migrated"}) {
        SCOPED_TRACE(start);
        const SimRun run = Sim({"frame", "prefs get LevelNumberSaved", "prefs get BalanceCoins",
                                "prefs get Sounds", "quit"},
                               {"--legacy", legacy.string()});
        ASSERT_EQ(run.status, 0) << run.errors;
        const auto logs = run.LogTexts();
        for (const char* name : {"\"BalanceCoins\"", "\"Sounds\""}) {
            // Exactly one line has to give both the name and the path of the old store: none would
            // hide the dropped value, and two would report it twice in one start.
            EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                                    [&](const std::string& line) {
                                        return line.find(name) != std::string::npos &&
                                               line.find(legacy.string()) != std::string::npos;
                                    }),
                      1)
                << name;
        }
        const auto replies = run.Replies();
        ASSERT_EQ(replies.size(), 5u);
        EXPECT_EQ(replies[1]["value"], 7);
        EXPECT_EQ(replies[2]["value"], 300);  // undeclared: the starting balance
        // Left undeclared like the balance, so the setting has its starting value, not anything
        // taken from the list.
        EXPECT_EQ(replies[3]["value"], "true");
    }
}

}  // namespace
}  // namespace lumika::testing
