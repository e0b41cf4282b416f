// Keyboard play through the driver's `key`: each key taps what a finger would, so a new player
// gets through the first levels, tutorials included, with the keyboard alone.
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/board/KeyboardPlay.h"
#include "hosts/headless/Driver.h"
#include "platform/Utf8.h"
#include "state/SavedKeys.h"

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

}  // namespace
}  // namespace lumika::testing
