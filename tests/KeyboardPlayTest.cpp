// Keyboard play through the driver's `key`: each key taps what a finger would, so a new player
// gets through the first levels, tutorials included, with the keyboard alone.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/board/KeyboardPlay.h"
#include "hosts/headless/Driver.h"
#include "platform/Utf8.h"
#include "state/SavedKeys.h"
#include "support/RunningSim.h"
#include "support/TempFolder.h"
#include "support/TutorialsPlayed.h"

namespace lumika::testing {
namespace {

class KeyboardPlayTest : public GameFixture {
protected:
    void Start(bool pastTutorials) {
        EngineOptions options = Options();
        options.keyTarget = KeyTarget;
        pastTutorials ? LaunchPastTutorials(options) : Launch(options);
        driver_ = std::make_unique<Driver>(*engine_, out_, services_.get());
        Run("wait 1");  // the start-up blocker lifts once the level is dealt
    }
    void TearDown() override {
        driver_.reset();
        GameFixture::TearDown();
    }
    nlohmann::json Run(const std::string& command) {
        const nlohmann::json reply = driver_->Run(command);
        EXPECT_TRUE(reply.value("ok", false)) << command << ": " << reply.dump();
        return reply;
    }
    // Types the letters of the answer that are not in place yet.
    void TypeTheAnswer() {
        const std::vector<std::string> word = SplitLetters(prefs().GetString("RightWord"));
        for (size_t k = 1; k <= word.size(); ++k) {
            if (prefs().GetString(keys::AnswerLetter(static_cast<int>(k)).name) != word[k - 1]) {
                Run("key " + word[k - 1]);
            }
        }
    }

    std::ostringstream out_;
    std::unique_ptr<Driver> driver_;
};

TEST_F(KeyboardPlayTest, ANewPlayerPlaysTheFirstTenLevelsWithTheKeyboardAlone) {
    Start(false);
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(prefs().GetInt("LevelNumberSaved"), level);
        Run("wait 1.5");
        Run("key enter");  // the tutorial's spot on levels 1, 4 and 9; nothing elsewhere
        Run("wait 1.5");
        TypeTheAnswer();
        Run("wait 3");
        ASSERT_EQ(prefs().GetString("IsLevelCompleted"), "true");
        Run("key enter");  // continue
        Run("wait 4");
    }
    EXPECT_EQ(prefs().GetInt("LevelNumberSaved"), 11);
}

TEST_F(KeyboardPlayTest, BackspaceTakesBackTheLastLetterThatIsNotGreenAndEscapeClosesTheShop) {
    Start(true);
    const std::vector<std::string> word = SplitLetters(prefs().GetString("RightWord"));
    Run("key " + word[0]);
    Run("key Щ");  // a letter no tile of КОТ's board holds: nothing tapped
    EXPECT_EQ(Run("key backspace")["hit"], "ObjAnswerLetter1");
    EXPECT_EQ(prefs().GetString(keys::AnswerLetter(1).name), "");
    EXPECT_EQ(Run("key backspace")["hit"], nullptr) << "nothing left to take back";

    Run("tap CoinCounter");
    Run("frame 30");
    ASSERT_TRUE(Object("ShopFullScreenBox").ActiveInHierarchy());
    EXPECT_EQ(Run("key escape")["hit"], "ShopCloseButton");
    Run("frame 30");
    EXPECT_FALSE(Object("ShopFullScreenBox").ActiveInHierarchy());

    const nlohmann::json bad = driver_->Run("key F");
    EXPECT_FALSE(bad.value("ok", true)) << "a Latin letter is no key of the game's";
}

std::string Text(RunningSim& sim, std::string_view key) {
    const nlohmann::json value = sim.Ask("prefs get " + std::string(key))["value"];
    return value.is_string() ? value.get<std::string>() : "";
}

void Play(RunningSim& sim, const std::vector<std::string>& commands) {
    for (const std::string& command : commands) {
        sim.Ask(command);
    }
}

std::vector<std::string> Answer(RunningSim& sim) {
    std::vector<std::string> answer;
    for (int k = 1; k <= keys::kAnswerSlots; ++k) {
        answer.push_back(Text(sim, keys::AnswerLetter(k).name));
    }
    return answer;
}

// Whether the reply's field is a name that begins with the prefix.
bool Begins(const nlohmann::json& reply, const char* field, std::string_view prefix) {
    return reply.contains(field) && reply[field].is_string() &&
           reply[field].get<std::string>().starts_with(prefix);
}

struct KeyOverBoard {
    const char* label;
    std::vector<std::string> args;
    std::function<void(RunningSim&)> to;
    const char* cover;  // the popup over the board, or null for the board itself
    // With nothing over the board: the key pressed (null: the word's first letter), what it
    // names and what its tap lands on.
    const char* key = nullptr;
    const char* named = nullptr;
    const char* hit = nullptr;
};

void TypeTheWord(RunningSim& sim) {
    for (const std::string& letter : SplitLetters(Text(sim, "RightWord"))) {
        sim.Ask("key " + letter);
    }
}

const KeyOverBoard kKeysOverBoard[] = {
    {"rate-us question",
     {"--level", "19"},
     [](RunningSim& sim) {
         Play(sim, TutorialsPlayedCommands());
         Play(sim, {"frame 5"});
         TypeTheWord(sim);
         Play(sim, {"wait 3", "key enter", "wait 4"});
     },
     "PopUpRateUs"},
    {"shop",
     {},
     [](RunningSim& sim) {
         Play(sim, TutorialsPlayedCommands());
         Play(sim, {"frame 2", "wait 1.2"});
         sim.Ask("key " + SplitLetters(Text(sim, "RightWord"))[0]);
         Play(sim, {"tap CoinCounter", "frame 30"});
     },
     "ShopFullScreenBox"},
    {"settings",
     {},
     [](RunningSim& sim) {
         Play(sim, TutorialsPlayedCommands());
         Play(sim, {"frame 2", "wait 1.2"});
         sim.Ask("key " + SplitLetters(Text(sim, "RightWord"))[0]);
         Play(sim, {"tap SettingsIcon", "frame 30"});
     },
     "PopUpSettings"},
    {"board",
     {},
     [](RunningSim& sim) {
         Play(sim, TutorialsPlayedCommands());
         Play(sim, {"frame 2", "wait 1.2"});
     },
     nullptr,
     nullptr,
     "LetterElement",
     "LetterElement"},
    // A tutorial's spot lies over the tile or slot its hand points at and takes its key.
    {"input tutorial",
     {},
     [](RunningSim& sim) {
         Play(sim, {"frame 2", "wait 1.5"});
     },
     nullptr,
     nullptr,
     "LetterElement",
     "TutorInputClickBox"},
    {"remove-letter tutorial",
     {},
     [](RunningSim& sim) {
         Play(sim, {"prefs set IsTutorInputCompleted text true",
                    "prefs set IsTutorRevealCompleted text true",
                    "prefs set IsTutorRemoveBoosterCompleted text true", "frame 2", "wait 1.2"});
         const std::string word = Text(sim, "RightWord");
         for (int n = 1; n <= keys::kOptionSlots; ++n) {
             const std::string letter = Text(sim, keys::OptionLetter(n).name);
             if (!letter.empty() && word.find(letter) == std::string::npos) {
                 sim.Ask("key " + letter);  // the first wrong letter brings the tutorial
                 break;
             }
         }
         Play(sim, {"wait 1.5"});
         ASSERT_TRUE(sim.Ask("get TutorRemoveLetterElements").value("activeInHierarchy", false));
     },
     nullptr,
     "backspace",
     "ObjAnswerLetter",
     "TutorRemoveLetterClickBoxLetter"},
};

// A key stands for its own tile, slot or button: with a popup over the board, typing must not
// press whatever of the popup lies over the tile (the rate-us question's «Не очень», the shop's
// rewarded advert).
TEST(KeyboardPlayOverPopupsTest, ALetterOrBackspaceActsOnlyWhenItsTapLandsOnItsOwnTileOrSlot) {
    for (const KeyOverBoard& row : kKeysOverBoard) {
        SCOPED_TRACE(row.label);
        TempFolder save("lumika-keys-over-board");
        std::vector<std::string> args = {"--save", save.path().string(), "--seed", "3"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        RunningSim sim(args);
        row.to(sim);
        if (row.cover == nullptr) {
            const std::vector<std::string> before = Answer(sim);
            const std::string key =
                row.key != nullptr ? row.key : SplitLetters(Text(sim, "RightWord"))[0];
            const nlohmann::json reply = sim.Ask("key " + key);
            EXPECT_TRUE(Begins(reply, "key", row.named)) << reply;
            EXPECT_TRUE(Begins(reply, "hit", row.hit)) << reply;
            Play(sim, {"frame 30"});
            EXPECT_NE(Answer(sim), before) << "the key did not play the board";
            ASSERT_TRUE(sim.Quit().Exited(0));
            continue;
        }
        ASSERT_TRUE(sim.Ask("get " + std::string(row.cover)).value("activeInHierarchy", false));
        const std::vector<std::string> answer = Answer(sim);
        std::vector<std::string> typed = {"backspace"};
        for (int n = 1; n <= keys::kOptionSlots; ++n) {
            typed.push_back(Text(sim, keys::OptionLetter(n).name));
        }
        for (const std::string& key : typed) {
            if (key.empty()) {
                continue;
            }
            const nlohmann::json reply = sim.Ask("key " + key);
            EXPECT_EQ(reply["hit"], nullptr) << key << ": " << reply;
            EXPECT_FALSE(reply.contains("key")) << key << ": " << reply;
            Play(sim, {"frame 30"});
        }
        EXPECT_TRUE(sim.Ask("get " + std::string(row.cover)).value("activeInHierarchy", false));
        EXPECT_EQ(Answer(sim), answer) << "the board under the popup was played";
        ASSERT_TRUE(sim.Quit().Exited(0));
    }
}

}  // namespace
}  // namespace lumika::testing
