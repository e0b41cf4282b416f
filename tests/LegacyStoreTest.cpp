/*
 * Loads JSON files into GraphVariables and checks what its typed getters answer for each name. The
 * fixture gives a test its own folder; the test writes the file there, loads it and then asks the
 * store by name. A getter answers with an empty optional both for an undeclared name and for a
 * value of another type, so IsDeclared is what tells the two apart. A file that can't be used as a
 * whole ends in a DataError, while single values of unread kinds leave log lines, caught here by
 * an EffectRecorder.
 */
#include "platform/LegacyStore.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/Effects.h"
#include "platform/Errors.h"
#include "platform/Log.h"
#include "state/LegacyStoreOf.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

class LegacyStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart, and the counter
        // does the same for the tests within one process.
        folder_ = fs::temp_directory_path() / ("lumika-legacy-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(++counter_));
        fs::create_directories(folder_);
        file_ = folder_ / "GraphVariables.json";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The unnamed stream dies at the end of the statement, which flushes and closes the file
    // before the test loads it.
    void Write(const std::string& text) const { std::ofstream(file_, std::ios::binary) << text; }

    // Static because gtest makes a new fixture object for each test: a plain member would start
    // from 0 again.
    static inline int counter_ = 0;
    fs::path folder_;
    fs::path file_;
};

TEST_F(LegacyStoreTest, NeverPlayedDeclaresTheStartingValues) {
    const GraphVariables& store = NeverPlayedLegacyStore();
    // The first entry spells out std::pair because the list's element type is deduced from it; the
    // braced entries after it give nothing to deduce from.
    for (const auto& [name, value] : {std::pair{"LevelNumberSaved", 1},
                                      {"BalanceCoins", 300},
                                      {"FreeRevealBoosterLeft", 2},
                                      {"FreeRemoveBoosterLeft", 2},
                                      {"ad_rewarded_viewed", 0},
                                      {"RewardWhenItWillBeOfferedNextTime", 12}}) {
        EXPECT_EQ(store.GetInt(name), value) << name;
    }
    for (const char* name :
         {"IsRemoveBoosterUsed", "IsTutorInputCompleted", "IsTutorRevealCompleted",
          "IsTutorRemoveBoosterCompleted", "IsTutorRemoveLetterCompleted"}) {
        // An empty optional is not equal to false, so this also proves that the name is declared
        // as a bool.
        EXPECT_EQ(store.GetBool(name), false) << name;
    }
    EXPECT_EQ(store.GetBool("Sounds"), true);
    // The custom user id is made on the first run.
    EXPECT_FALSE(store.IsDeclared("Custom_user_id"));
    // Names are matched with their case.
    EXPECT_FALSE(store.IsDeclared("levelnumbersaved"));
}

TEST_F(LegacyStoreTest, ValuesAreReadWithTheirType) {
    Write(R"({"LevelNumberSaved": 57, "BalanceCoins": -5, "Max": 2147483647,
              "Min": -2147483648, "SoundOn": true, "Off": false,
              "PlayerName": "Ваня", "Empty": ""})");
    const GraphVariables store = GraphVariables::LoadFile(file_);

    EXPECT_EQ(store.GetInt("LevelNumberSaved"), 57);
    EXPECT_EQ(store.GetInt("BalanceCoins"), -5);
    EXPECT_EQ(store.GetInt("Max"), 2147483647);
    // The literal 2147483648 does not fit in an int, so the lowest value is built from one that
    // does.
    EXPECT_EQ(store.GetInt("Min"), -2147483647 - 1);
    EXPECT_EQ(store.GetBool("SoundOn"), true);
    EXPECT_EQ(store.GetBool("Off"), false);
    EXPECT_EQ(store.GetText("PlayerName"), "Ваня");
    // An empty text is a value of its own, distinct from the nullopt of an undeclared name.
    EXPECT_EQ(store.GetText("Empty"), "");

    // Another type, or not declared at all: nothing.
    EXPECT_EQ(store.GetBool("LevelNumberSaved"), std::nullopt);
    // Nothing is converted between types: 57 is not handed out as a text, nor true as a number.
    EXPECT_EQ(store.GetText("LevelNumberSaved"), std::nullopt);
    EXPECT_EQ(store.GetInt("SoundOn"), std::nullopt);
    EXPECT_EQ(store.GetInt("PlayerName"), std::nullopt);
    EXPECT_EQ(store.GetInt("Undeclared"), std::nullopt);
    EXPECT_TRUE(store.IsDeclared("Empty"));
    EXPECT_FALSE(store.IsDeclared("Undeclared"));
}

TEST_F(LegacyStoreTest, EmptyObjectDeclaresNothing) {
    Write("{}");
    EXPECT_FALSE(GraphVariables::LoadFile(file_).IsDeclared("LevelNumberSaved"));
}

TEST_F(LegacyStoreTest, UnusableFilesNameTheFileAndTheItem) {
    struct Case {
        const char* content;
        const char* item;  // must appear in the message
    };
    // The first rows break the JSON itself; the next four parse, but their top level is a list, a
    // number, null or a text. A repeated name is refused even when its first value is a null,
    // which would otherwise be passed over. The last row has its fault deep inside a nested value,
    // and that still rejects the whole file.
    const Case cases[] = {
        {"", "invalid JSON"},
        {"{\"a\": 1,", "invalid JSON"},
        {"{\"a\": 1} trailing", "invalid JSON"},
        {"{\"Coins\": 1, \"Name\": 'x'}", "after \"Name\""},
        {"[1, 2]", "not an object"},
        {"42", "not an object"},
        {"null", "not an object"},
        {R"("text")", "not an object"},
        {R"({"Twice": 1, "Twice": 2})", "\"Twice\""},
        {R"({"Twice": null, "Twice": 2})", "\"Twice\""},
        {R"({"Broken": [1, {"x": }]})", "invalid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Write(c.content);
        try {
            GraphVariables::LoadFile(file_);
            // Reached when nothing was thrown. ADD_FAILURE records that and lets the remaining
            // cases run.
            ADD_FAILURE() << "loaded";
        } catch (const DataError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(file_.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.item), std::string::npos) << message;
        }
    }
}

// A value of a kind the game does not read is passed over with one log line naming it; the
// names around it are read as usual.
TEST_F(LegacyStoreTest, ValuesOfOtherKindsReadAsUndeclared) {
    // The second "x" inside "Nested" does not count as a repeated name, since it is not at the top
    // level. "Huge" and "Tiny" lie one past each end of the 32-bit range, and 1.0 is passed over
    // although it is whole.
    Write(R"({"LevelNumberSaved": 7, "Nested": {"x": [1, {"y": null}], "x": 2},
              "List": [1, "a"], "Nothing": null, "Ratio": 1.5, "Whole": 1.0,
              "Huge": 2147483648, "Tiny": -2147483649, "Sounds": false})");
    EffectRecorder recorder;
    // The recorder must be in place before the load, because the lines are logged while the file
    // is read. It is a local, so it is taken out again before it dies.
    Log::SetRecorder(&recorder);
    const GraphVariables store = GraphVariables::LoadFile(file_);
    Log::ClearRecorder(&recorder);

    EXPECT_EQ(store.GetInt("LevelNumberSaved"), 7);
    EXPECT_EQ(store.GetBool("Sounds"), false);
    EXPECT_FALSE(store.IsDeclared("x"));
    const char* skipped[] = {"Nested", "List", "Nothing", "Ratio", "Whole", "Huge", "Tiny"};
    // The loop below indexes the recorded lines, so a wrong count must stop the test here. The
    // count also shows that the values inside "Nested" and "List" add no lines of their own.
    ASSERT_EQ(recorder.Recorded().size(), std::size(skipped));
    for (size_t i = 0; i < std::size(skipped); ++i) {
        SCOPED_TRACE(skipped[i]);
        EXPECT_FALSE(store.IsDeclared(skipped[i]));
        const Effect& line = recorder.Recorded()[i];
        EXPECT_EQ(line.kind, "log");
        const std::string text = line.fields.value("text", "");
        EXPECT_NE(text.find(file_.string()), std::string::npos) << text;
        EXPECT_NE(text.find("\"" + std::string(skipped[i]) + "\""), std::string::npos) << text;
    }
}

TEST_F(LegacyStoreTest, MissingFileIsADataError) {
    EXPECT_THROW(GraphVariables::LoadFile(folder_ / "absent.json"), DataError);
    // A folder in the file's place is reported in the same way as an absent file.
    EXPECT_THROW(GraphVariables::LoadFile(folder_), DataError);
}

TEST_F(LegacyStoreTest, SetBoolStaysInMemory) {
    const std::string text = R"({"Ready": 3, "BalanceCoins": 10})";
    Write(text);
    GraphVariables store = GraphVariables::LoadFile(file_);
    // Setting a name replaces its type too: "Ready" was the int 3, and afterwards GetInt finds
    // nothing there. A name the file never had is declared by the call.
    store.SetBool("Ready", true);
    store.SetBool("ScriptsReady", true);
    EXPECT_EQ(store.GetBool("Ready"), true);
    EXPECT_EQ(store.GetInt("Ready"), std::nullopt);
    EXPECT_EQ(store.GetBool("ScriptsReady"), true);
    EXPECT_EQ(store.GetInt("BalanceCoins"), 10);

    std::ifstream in(file_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

}  // namespace
}  // namespace lumika
