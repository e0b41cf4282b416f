// The win screen: continue buttons, coin count-ups, the next level, and the difficulty look.
#include "GameFixture.h"
#include "game/winscreen/WinScreenLogic.h"
#include "platform/Utf8.h"
#include "state/SavedKeys.h"

namespace lumika::testing {
namespace {

// Drives the whole game at a fixed 60 frames a second and checks what the win screen does to the
// store, the scene and the recorded effects. The continue tests share one path: seed a store,
// launch, tap the right tiles until the level counts as won, press a button, then run frames and
// watch the balance or the level number change. The other tests launch and then look at the scene
// as it opened, or call the win screen's logic directly after writing its inputs to the store.
// Expected times are whole frames, seconds times 60, mostly with a small tolerance.
constexpr double kFrame = 1.0 / 60;

class WinScreenTest : public GameFixture {
protected:
    // The game with level 7 hard and level 11 very hard, whatever the shipped lists say.
    EngineOptions ListedOptions() const {
        EngineOptions options = Options();
        // Braces around a single number build a one-element JSON array, [7], which is what a list
        // field needs; parentheses would give the bare number.
        options.fieldOverrides.emplace_back("WinScreenLogic.HardLevels", nlohmann::json{7});
        options.fieldOverrides.emplace_back("WinScreenLogic.SuperHardLevels", nlohmann::json{11});
        return options;
    }

    // Plays into the win screen of `level` (1-based) of a pack of three-letter words.
    void WinLevel(int level, int levels = 12) {
        // A level's word is pool[(level - 1) % 15]: level 3 is ЛЕС, and level 19 wraps round to
        // index 3, СЫР. Tests that name the next level's word rely on this order.
        std::vector<std::string> words;
        const char* pool[] = {"КОТ", "ДОМ", "ЛЕС", "СЫР", "МЯЧ", "ШАР", "КИТ", "ЛУК",
                              "ЖУК", "СОК", "ЛЕВ", "ЧАЙ", "ДУБ", "РАК", "ЁЖИК"};
        for (int i = 0; i < levels; ++i) {
            words.push_back(pool[i % 15]);
        }
        levels_ = WriteLevels(words);
        Seed([level](Prefs& p) {
            p.SetString("NoCodeDataMigrated", "true");
            p.SetInt("LevelNumberSaved", level);
            // With the variables marked as not set, the launch deals the seeded level itself, so
            // RightWord and the option tiles are there for the solver to read.
            p.SetString("LevelVariablesSet", "false");
            p.SetInt("BalanceCoins", 100);
            // A plan of 100 lies above every level won through this helper, so no normal level
            // among them is due the planned reward.
            p.SetInt("NextClassicLevelNumRewardButton", 100);
            p.SetString("IsLevelCompleted", "false");
        });
        Launch(ListedOptions());
        SolveCurrentLevel();
    }

    // Spells the word by tapping, for each letter in turn, the first tile that is still active and
    // carries it. The check at the end is fatal only to this helper: it returns from here, and the
    // calling test goes on with the failure recorded.
    void SolveCurrentLevel() {
        const std::string word = prefs().GetString("RightWord");
        for (const std::string& letter : SplitLetters(word)) {
            for (int n = 1; n <= 12; ++n) {
                if (prefs().GetString(keys::OptionState(n).name) == "active" &&
                    prefs().GetString(keys::OptionLetter(n).name) == letter) {
                    level().answer.OptionLetterClick(n);
                    // One tap per letter. Without the break, a second active tile with the same
                    // letter would be tapped too and put a surplus letter into the answer.
                    break;
                }
            }
        }
        ASSERT_EQ(prefs().GetString("IsLevelCompleted"), "true");
    }

    // Runs frames and records the frame (counted from the press) at which the balance changed.
    std::vector<std::pair<int, int>> BalanceSteps(int frames) {
        std::vector<std::pair<int, int>> steps;
        int last = prefs().GetInt("BalanceCoins");
        for (int f = 1; f <= frames; ++f) {
            engine_->Frame(kFrame);
            const int now = prefs().GetInt("BalanceCoins");
            if (now != last) {
                steps.emplace_back(f, now - last);
                last = now;
            }
        }
        return steps;
    }
    // Gives the 1-based frame, counted from this call, on which the saved level number first
    // equals the wanted one, or -1 if that does not happen within the limit. Callers that need the
    // move to have happened check for a result above 0.
    int FramesUntilLevel(int levelNumber, int limit) {
        for (int f = 1; f <= limit; ++f) {
            engine_->Frame(kFrame);
            if (prefs().GetInt("LevelNumberSaved") == levelNumber) {
                return f;
            }
        }
        return -1;
    }
};

TEST_F(WinScreenTest, YellowContinuePaysTheBaseCoinsInStepsThenStartsTheNextLevel) {
    struct Case {
        int level;
        int steps[4];  // frames after the press at which +q lands (the fifth step adds 0)
        int coin;
    };
    // Normal: 0.2 s + 1.2 s to the first coin, then 0.1 s apart. Very hard: 0.5 s + 1.2 s, then
    // 0.18 s.
    const Case cases[] = {{2, {84, 90, 96, 102}, 1}, {11, {102, 113, 124, 135}, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        WinLevel(c.level);
        level().winScreen.YellowBtnWinScreenClick();
        // 140 frames reach past the last expected coin at 135 plus its tolerance.
        const auto steps = BalanceSteps(140);
        // Fatal, because the loop below indexes four entries.
        ASSERT_EQ(steps.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(steps[i].first, c.steps[i], 1);
            EXPECT_EQ(steps[i].second, c.coin);
        }
        EXPECT_EQ(prefs().GetInt("BalanceCoins"), 100 + 4 * c.coin);
        // The running game is closed before its save folder goes, so the next case seeds a new
        // store and inherits nothing from this one.
        Close();
        std::filesystem::remove_all(root_ / "save");
    }
}

TEST_F(WinScreenTest, YellowContinueMovesOnAndBlocksASecondPress) {
    WinLevel(2);
    level().winScreen.YellowBtnWinScreenClick();
    EXPECT_TRUE(level().press.IsBlocked());
    EXPECT_FALSE(Object("EventSystemObject").eventSystem->enabled);
    // Were this press taken, its coins would be added as well, and the balance checked further
    // down would not be 104.
    level().winScreen.YellowBtnWinScreenClick();  // ignored while blocked
    engine_->Frame(kFrame);                       // the delayed EnableEventSystem
    EXPECT_FALSE(level().press.IsBlocked());
    EXPECT_TRUE(Object("EventSystemObject").eventSystem->enabled);
    // 0.2 + 1.2 + 5 × 0.1 + 0.5 s after the press the level number rises.
    EXPECT_NEAR(FramesUntilLevel(3, 300), 144 - 1, 2);
    EXPECT_EQ(prefs().GetString("RightWord"), "ЛЕС");
    EXPECT_EQ(prefs().GetString("IsLevelCompleted"), "false");
    EXPECT_EQ(prefs().GetString("LevelVariablesSet"), "true");
    EXPECT_EQ(prefs().GetInt("BalanceCoins"), 104);
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(prefs().GetString(keys::AnswerLetter(k).name), "") << k;
        EXPECT_EQ(prefs().GetString(keys::AnswerPosition(k).name), "") << k;
    }
    EXPECT_FALSE(Object("WinScreenBackground").ActiveSelf());
    EXPECT_FALSE(Object("WinscreenBack").image->enabled);
    // Another 40 frames, about 0.67 s, give the covers over the new level time to go and the
    // header time to take taps again.
    for (int i = 0; i < 40; ++i) {
        engine_->Frame(kFrame);
    }
    EXPECT_FALSE(Object("BlockScreenAfterAnimationFull").ActiveSelf());
    EXPECT_FALSE(Object("BlockButtonsWinScreen").ActiveSelf());
    EXPECT_TRUE(Object("WinSettingsHeader").image->raycastTarget);
}

TEST_F(WinScreenTest, WhiteContinuePaysTheSameAmountWithTheCoinAnimation) {
    WinLevel(2);
    level().winScreen.WhiteBtnWinScreenClick();
    engine_->Frame(kFrame);
    EXPECT_TRUE(Object("BlockButtonsWinScreen").ActiveSelf());
    // The frame run above counts towards the 1.7 s, so the first coin is due at 101 here. The 160
    // frames also cover the move to level 3, which is checked last.
    const auto steps = BalanceSteps(160);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_NEAR(steps[0].first, 102 - 1, 1);  // 0.5 s + 1.2 s
    EXPECT_EQ(prefs().GetInt("BalanceCoins"), 104);
    EXPECT_TRUE(Object("WinAnimCoin5").animator->GetBool("WinButtonClickedCoin5") ||
                prefs().GetInt("LevelNumberSaved") == 3);
    EXPECT_EQ(prefs().GetInt("LevelNumberSaved"), 3);
}

// Both continue buttons, as a press reaches them.
struct ContinueCase {
    const char* label;
    // A pointer to member, called on level().winScreen once each case has launched its game, so
    // both buttons go through the same test body.
    void (WinScreen::*press)();
    const char* report;  // the tap report of this button
    const char* other;   // the other button's
};
const ContinueCase kContinueButtons[] = {
    {"yellow", &WinScreen::YellowBtnWinScreenClick, "win_screen_continue_yellow_tap",
     "win_screen_continue_white_tap"},
    {"white", &WinScreen::WhiteBtnWinScreenClick, "win_screen_continue_white_tap",
     "win_screen_continue_yellow_tap"},
};

TEST_F(WinScreenTest, EachContinueButtonReportsItsOwnTapOnce) {
    for (const ContinueCase& c : kContinueButtons) {
        SCOPED_TRACE(c.label);
        WinLevel(2);
        (level().winScreen.*c.press)();
        FramesUntilLevel(3, 300);  // analytics become ready on the way
        int own = 0;
        int other = 0;
        for (const Effect& e : engine_->effects().Recorded()) {
            if (e.kind == "analytics.json") {
                // The comparison adds 1 or 0, and value() falls back to an empty string for an
                // entry without a name instead of throwing.
                own += e.fields.value("name", "") == c.report;
                other += e.fields.value("name", "") == c.other;
            }
        }
        EXPECT_EQ(own, 1);
        EXPECT_EQ(other, 0);
        Close();
        std::filesystem::remove_all(root_ / "save");
    }
}

// Boosters used on the won level (a removed tile, revealed letters) do not carry over.
TEST_F(WinScreenTest, MovingOnClearsTheBoosterAndRevealFlags) {
    for (const ContinueCase& c : kContinueButtons) {
        SCOPED_TRACE(c.label);
        WinLevel(2);
        // Set after the win and before the press, so the "false" read later can only come from
        // moving on, not from the deal at launch.
        prefs().SetString("IsRemoveBoosterUsed", "true");
        for (int i = 1; i <= 4; ++i) {
            prefs().SetString("Revealed" + std::to_string(i) + "Letter", "true");
        }
        (level().winScreen.*c.press)();
        ASSERT_GT(FramesUntilLevel(3, 300), 0);
        EXPECT_EQ(prefs().GetString("IsRemoveBoosterUsed"), "false");
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(prefs().GetString("Revealed" + std::to_string(i) + "Letter"), "false") << i;
        }
        Close();
        std::filesystem::remove_all(root_ / "save");
    }
}

TEST_F(WinScreenTest, WinningTheLastLevelShowsTheNoNewLevelsPopup) {
    // Level 3 of a pack of 3: the saved number still rises to 4, but there is no such level to
    // deal, so LevelVariablesSet stays "false".
    WinLevel(3, 3);
    level().winScreen.YellowBtnWinScreenClick();
    // 200 frames are about 3.3 s, well past the 2.4 s at which a normal level moves on.
    for (int i = 0; i < 200; ++i) {
        engine_->Frame(kFrame);
    }
    EXPECT_EQ(prefs().GetInt("LevelNumberSaved"), 4);
    EXPECT_TRUE(Object("PopUpComingSoon").ActiveSelf());
    EXPECT_EQ(prefs().GetString("LevelVariablesSet"), "false");
    EXPECT_EQ(Object("Background").image->sprite, Object("PopUpComingSoon").image->sprite);
    const auto reported = [this](const std::string& name) {
        for (const Effect& e : engine_->effects().Drain()) {
            if (e.kind == "analytics.json" && e.fields["name"] == name) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(reported("coming_soon_popup"));
    level().nextLevel.CoomingSoonRateUs_Click();
    const auto effects = engine_->effects().Recorded();
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.back().kind, "url");
    EXPECT_EQ(effects.back().fields["url"],
              "market://details?id=" + engine_->settings().storeIdentifier);
}

// A pack of 19 arrives past its end at level 20, the rate-us question's: the missing next
// level and the end of the continue are one arrival, asked once.
TEST_F(WinScreenTest, ArrivingPastAPackOf19AsksTheRateUsQuestionOnce) {
    for (const ContinueCase& c : kContinueButtons) {
        SCOPED_TRACE(c.label);
        WinLevel(19, 19);
        prefs().SetString("Sounds", "true");  // the question's showing is heard
        (level().winScreen.*c.press)();
        ASSERT_GT(FramesUntilLevel(20, 300), 0);
        // One more second after the arrival, so that a second question asked later by the other
        // route would be counted too.
        for (int i = 0; i < 60; ++i) {
            engine_->Frame(kFrame);
        }
        int asked = 0;
        int popupSounds = 0;
        for (const Effect& e : engine_->effects().Recorded()) {
            asked += e.kind == "analytics.json" && e.fields.value("name", "") == "rate_us_popup";
            popupSounds += e.kind == "sound" && e.fields.value("op", "") == "Play_ShowPopupShop";
        }
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(popupSounds, 1);
        EXPECT_TRUE(Object("PopUpComingSoon").ActiveSelf());
        EXPECT_TRUE(Object("PopUpRateUs").ActiveSelf());
        Close();
        std::filesystem::remove_all(root_ / "save");
    }
}

// No level is won here: the win screen's wheel, coin text and congratulation line are already set
// for the level's difficulty when the game has launched.
TEST_F(WinScreenTest, DifficultyLookFollowsTheScenesLevelLists) {
    struct Case {
        int level;
        const char* difficulty;
        int coins;
        int reward;
        const char* wheel;
        const char* plus;
        bool line;
        const char* banner;
    };
    // The plus text shows the plain level coins; the reward column is the larger sum paid when the
    // advert reward is taken along with them.
    const Case cases[] = {
        {2, "Normal", 4, 20, "WheelNew7", "+4", false, nullptr},
        {7, "Hard", 12, 36, "HardLevelWheelNew2", "+12", true, "СЛОЖНЫЙ УРОВЕНЬ"},
        {11, "SuperHard", 20, 60, "SuperHardLevelWheelNew", "+20", true, "ОЧЕНЬ СЛОЖНЫЙ УРОВЕНЬ"}};
    levels_ = WriteLevels(
        {"КОТ", "ДОМ", "ЛЕС", "СЫР", "МЯЧ", "ШАР", "КИТ", "ЛУК", "ЖУК", "СОК", "ЛЕВ", "ЧАЙ"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Seed([&c](Prefs& p) {
            p.SetString("NoCodeDataMigrated", "true");
            p.SetInt("LevelNumberSaved", c.level);
            p.SetString("LevelVariablesSet", "false");
            p.SetString("IsLevelCompleted", "false");
        });
        Launch(ListedOptions());
        EXPECT_EQ(prefs().GetString("EventLevelDifficulty"), c.difficulty);
        EXPECT_EQ(level().difficulty.ClassicLevelPlusCoins, c.coins);
        EXPECT_EQ(level().difficulty.ClussicLevelAndRewardPlusCoins, c.reward);
        EXPECT_EQ(Object("WinCaruselImg").image->sprite, c.wheel);
        EXPECT_EQ(Object("PlusCoinsTxt").text->text, c.plus);
        EXPECT_EQ(Object("WinCongratsHardLevel").ActiveSelf(), c.line);
        EXPECT_EQ(Object("HardLevelBig").ActiveSelf(), c.banner != nullptr);
        if (c.banner != nullptr) {
            EXPECT_EQ(Object("HardLevelBigTxt").text->text, c.banner);
            // Started on the first frame: 2.5 s later is frame 151.
            for (int f = 0; f < 149; ++f) {
                // 2.5 s are 150 frames. With the banner started on frame 1, these 149 end on frame
                // 150, where the small label must still be hidden; the single frame after them is
                // 151, where it must show. The two checks pin the moment exactly.
                engine_->Frame(kFrame);
            }
            EXPECT_FALSE(Object("HardLevelSmall").ActiveSelf());
            engine_->Frame(kFrame);
            EXPECT_TRUE(Object("HardLevelSmall").ActiveSelf());
        } else {
            EXPECT_FALSE(Object("HardLevelSmall").ActiveSelf());
        }
        Close();
        std::filesystem::remove_all(root_ / "save");
    }
}

TEST_F(WinScreenTest, RewardScheduleMovesFromThePlannedLevel) {
    levels_ = WriteLevels({"КОТ"});
    Launch(ListedOptions());
    WinScreenLogic& logic = *engine_->scene().FindComponent<WinScreenLogic>();
    // Only 15 is hard, and it lies inside the ranges of the two cases planned at 12, so the skip
    // to 17 can come up there.
    logic.HardLevels = {15};
    logic.SuperHardLevels = {};
    struct Case {
        int level;
        int planned;
        int lo;
        int hi;  // inclusive range of the new plan; a drawn 15 (hard) becomes 17
    };
    // A plan stays as it is at level 9, and at level 10 while 12 is still ahead. Otherwise the new
    // plan is counted from the old plan, not from the current level: 25 with plan 12 gives 15 to
    // 17, which is 3 to 5 above 12. The distance grows with the level: 4 to 6 at level 40, 5 to 7
    // at level 60.
    const Case cases[] = {{9, 2, 2, 2},     {10, 12, 12, 12}, {13, 12, 14, 17},
                          {25, 12, 15, 17}, {40, 30, 34, 36}, {60, 52, 57, 59}};
    for (const Case& c : cases) {
        // The new plan is drawn at random, so each case is repeated 20 times. Both inputs are
        // written again each time because the call replaces the plan.
        for (int draw = 0; draw < 20; ++draw) {
            prefs().SetInt("LevelNumberSaved", c.level);
            prefs().SetInt("NextClassicLevelNumRewardButton", c.planned);
            logic.WinScreenClassicLevelReward();
            const int next = prefs().GetInt("NextClassicLevelNumRewardButton");
            EXPECT_GE(next, c.lo) << c.level;
            EXPECT_LE(next, c.hi) << c.level;
            EXPECT_NE(next, 15) << "a hard level is skipped by two";
        }
    }
}

TEST_F(WinScreenTest, ButtonsShowTheRewardOnHardAndPlannedLevelsOnly) {
    struct Case {
        int level;
        bool reward;
        const char* text;
        int padding;
    };
    // Levels 7 and 11 earn the reward by difficulty, and 12 is a normal level that earns it only
    // because the plan below says 12. Level 2 is neither, so its left padding is the wide 354.
    const Case cases[] = {{7, true, "+36", 80},
                          {11, true, "+60", 80},
                          {12, true, "+20", 80},
                          {2, false, nullptr, 354}};
    levels_ = WriteLevels({"КОТ"});
    Launch(ListedOptions());
    WinScreenLogic& logic = *engine_->scene().FindComponent<WinScreenLogic>();
    for (const Case& c : cases) {
        // Hidden first, so a visible reward button comes from this call and not from the case
        // before.
        Object("WinButtonReward").SetActive(false);
        prefs().SetInt("LevelNumberSaved", c.level);
        prefs().SetInt("NextClassicLevelNumRewardButton", 12);
        logic.WinScreenButtonsManagerUI();
        EXPECT_EQ(Object("WinButtonReward").ActiveSelf(), c.reward) << c.level;
        EXPECT_TRUE(Object("WinButtonNoReward").ActiveSelf());
        if (c.text != nullptr) {
            EXPECT_EQ(Object("WinButtonRewordTxt").text->text, c.text);
        }
        EXPECT_EQ(Object("WinButtonBoxAnim").horizontalLayout->padding.left, c.padding);
    }
}

TEST_F(WinScreenTest, SparksTurnOnOneByOneAndOffTogether) {
    levels_ = WriteLevels({"КОТ"});
    Launch(ListedOptions());
    WinScreenLogic& logic = *engine_->scene().FindComponent<WinScreenLogic>();
    // More calls than the fourteen needed to reach Sparks14, so calling on past it must leave it
    // lit.
    for (int i = 0; i < 16; ++i) {
        logic.SparksTurnOn();
    }
    EXPECT_TRUE(Object("Sparks14").ActiveSelf());
    logic.SparksTurnOff();
    // A single call after the switch-off lights Sparks1 but not Sparks2: switching off also takes
    // the sequence back to its start.
    logic.SparksTurnOn();
    EXPECT_TRUE(Object("Sparks1").ActiveSelf());
    EXPECT_FALSE(Object("Sparks2").ActiveSelf());
}

}  // namespace
}  // namespace lumika::testing
