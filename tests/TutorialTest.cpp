// The four tutorials on the shipped scene: each shows its overlay when due, lets through only
// the tap on its one click box, and that tap finishes it with the real move on the real board.
// Taps go through hit testing, as a finger's would.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "platform/Utf8.h"
#include "platform/scene/Layout.h"
#include "state/SavedKeys.h"

namespace lumika::testing {
namespace {

constexpr double kFrame = 1.0 / 60;

// Level n's word is entry n − 1; the tutorials' levels are 1, 4 and 9.
const std::vector<std::string> kPack = {"КОТ", "ДОМ", "ЛЕС", "СЫР",  "ЧАЙ",
                                        "УХО", "ЛЕВ", "МЯЧ", "РЫБА", "ЗУБ"};

class TutorialTest : public GameFixture {
protected:
    TutorialTest() { levels_ = WriteLevels(kPack); }

    // A player arriving at `level`, dealt afresh, with the tutorials not named here played.
    void StartAt(int32_t level, const std::vector<std::string>& pending, int32_t freeUses = 2) {
        Seed([&](Prefs& p) {
            p.SetString("NoCodeDataMigrated", "true");
            p.SetString("Sounds", "true");
            p.SetInt("LevelNumberSaved", level);
            p.SetString("LevelVariablesSet", "false");
            p.SetString("IsLevelCompleted", "false");
            p.SetString("IsRemoveBoosterUsed", "false");
            p.SetInt("BalanceCoins", 300);
            p.SetInt("FreeRevealBoosterLeft", freeUses);
            p.SetInt("FreeRemoveBoosterLeft", freeUses);
            for (const char* flag : kTutorialFlags) {
                const bool due = std::find(pending.begin(), pending.end(), flag) != pending.end();
                p.SetString(flag, due ? "false" : "true");
            }
        });
        Launch();
        engine_->Frame(kFrame);  // analytics ready: the held reports go out
    }
    // Starts afresh on a new save folder: a fresh install, level 1.
    void StartFresh() {
        Launch();
        engine_->Frame(kFrame);
    }
    void Forget() {
        engine_.reset();
        std::filesystem::remove_all(root_ / "save");
    }

    // Taps the centre of `name` through hit testing; the name of the object whose binding ran,
    // or "" when the tap reached none.
    std::string TapOn(const std::string& name) {
        GameObject& target = Object(name);
        EXPECT_TRUE(target.ActiveInHierarchy()) << name << " cannot be tapped";
        ApplyLayout(engine_->scene());
        GameObject* hit = engine_->Tap(target.rectTransform().WorldRect().Center());
        return hit != nullptr ? hit->Name() : "";
    }
    bool Shown(const std::string& name) { return Object(name).ActiveInHierarchy(); }
    std::string Key(std::string_view key) { return prefs().GetString(key); }
    Vec2 WorldPosition(const std::string& name) {
        ApplyLayout(engine_->scene());
        return Object(name).rectTransform().WorldPosition();
    }

    // The analytics events sent so far, in order.
    std::vector<std::string> Reports() {
        std::vector<std::string> out;
        for (const Effect& e : engine_->effects().Recorded()) {
            if (e.kind == "analytics.json") {
                out.push_back(e.fields.value("name", ""));
            }
        }
        return out;
    }
    int Reported(const std::string& event) {
        const std::vector<std::string> all = Reports();
        return static_cast<int>(std::count(all.begin(), all.end(), event));
    }
    int Played(const std::string& op) {
        int count = 0;
        for (const Effect& e : engine_->effects().Recorded()) {
            count += e.kind == "sound" && e.fields.value("op", "") == op;
        }
        return count;
    }
    // A tile still on offer with this letter (or, with `other`, with any other letter).
    int TileWith(const std::string& letter, bool other = false) {
        for (int n = 1; n <= keys::kOptionSlots; ++n) {
            const bool same = Key(keys::OptionLetter(n).name) == letter;
            if (Key(keys::OptionState(n).name) == "active" && same != other) {
                return n;
            }
        }
        ADD_FAILURE() << "no tile " << (other ? "without " : "with ") << letter;
        return 1;
    }
    std::vector<std::string> Word() { return SplitLetters(Key("RightWord")); }
    int TilesOnOffer() {
        int count = 0;
        for (int n = 1; n <= keys::kOptionSlots; ++n) {
            count += Key(keys::OptionState(n).name) == "active";
        }
        return count;
    }
};

void ExpectSamePlace(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 0.01);
    EXPECT_NEAR(a.y, b.y, 0.01);
}

// A new player on level 1: the hand on the first tile, every other spot of the screen dead,
// and the tap on that tile places the word's first letter.
TEST_F(TutorialTest, InputTutorialLetsOnlyTheFirstTileThroughAndItsTapPlacesTheLetter) {
    StartFresh();
    for (const char* element : {"TutorialsBackground", "TutorPicsBox", "TutorAnswerBox",
                                "TutorGridLettersLine1", "TutorTipInput", "TutorInputElements"}) {
        EXPECT_TRUE(Shown(element)) << element;
    }
    // The copy lies over the board, the pointer over its first tile.
    ExpectSamePlace(WorldPosition("TutorInputElements"), WorldPosition("TutorLetterElement_1"));
    ExpectSamePlace(WorldPosition("TutorLetterElement_1"), WorldPosition("LetterElement1"));
    EXPECT_EQ(Object("TutorLetter1Saved").text->text, "К");
    EXPECT_EQ(Reported("tutorial_input_letter_start"), 1);

    for (const char* elsewhere :
         {"LetterElement2", "ObjAnswerLetter1", "ButtonReveal", "ButtonRemove", "CoinCounter"}) {
        EXPECT_EQ(TapOn(elsewhere), "") << elsewhere;
    }
    EXPECT_EQ(Key("UserFullAnswer"), "");
    EXPECT_FALSE(Shown("ButtonRevealLockTip"));

    EXPECT_EQ(TapOn("LetterElement1"), "TutorInputClickBox");
    EXPECT_FALSE(Shown("TutorialsBackground"));
    EXPECT_FALSE(Shown("Tutorials"));
    EXPECT_EQ(Key("IsTutorInputCompleted"), "true");
    EXPECT_EQ(Key("UserAnswerLetter1Saved"), "К");
    EXPECT_FALSE(level().tutorialOverlay.TutorContentSet);
    EXPECT_EQ(Reported("tutorial_input_letter_finish"), 1);
    EXPECT_EQ(TapOn("LetterElement2"), "LetterElement2");  // the board takes taps again

    Close();
    Launch();  // level 1 again: played for good
    EXPECT_FALSE(Shown("TutorialsBackground"));
}

// At start-up the input check runs at the level's set-up and again 0.1 s after the letter
// grid's first frame: both report, the board is copied once.
TEST_F(TutorialTest, InputCheckTwiceAtStartUpReportsTwiceAndCopiesOnce) {
    StartFresh();
    ASSERT_TRUE(level().tutorialOverlay.TutorContentSet);
    // Were the board copied again, the copy would take this letter.
    prefs().SetString("Letter1Saved", "Щ");
    level().inputTutorial.TutorialInputLetter();  // as the grid's first-frame sequence does
    engine_->Frame(kFrame);
    EXPECT_EQ(Reported("tutorial_input_letter_start"), 2);
    EXPECT_EQ(Object("TutorLetter1Saved").text->text, "К");
    EXPECT_TRUE(Shown("TutorialsBackground"));
}

// The reveal tutorial on level 4 and the remove-booster tutorial on level 9: the other
// booster's click box is inert, the tap on the button pointed at uses the booster for one free
// use and unlocks it.
TEST_F(TutorialTest, BoosterTutorialsUseAFreeUseAndUnlockTheirBooster) {
    struct Case {
        int32_t level;
        const char* pending;
        const char* hand;
        const char* button;    // the board's button the hand points at
        const char* clickBox;  // the overlay's box over it
        const char* inertBox;  // the other booster's box, up too
        const char* freeKey;
        const char* finish;
        const char* tap;
        const char* sound;
    };
    const Case cases[] = {
        {4, "IsTutorRevealCompleted", "TutorRevealHand", "ButtonReveal",
         "TutorButtonRevealClickBox", "TutorButtonRemoveClickBox", "FreeRevealBoosterLeft",
         "tutorial_reveal_booster_finish", "reveal_booster_tap", "Play_RevealBoosterUsed"},
        {9, "IsTutorRemoveBoosterCompleted", "TutorRemoveBoosterHand", "ButtonRemove",
         "TutorButtonRemoveClickBox", "TutorButtonRevealClickBox", "FreeRemoveBoosterLeft",
         "tutorial_remove_booster_finish", "remove_booster_tap", "Play_RemovelBoosterUsed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pending);
        StartAt(c.level, {c.pending});
        for (const std::string element : {"TutorialsBackground", "TutorButtons", c.hand}) {
            EXPECT_TRUE(Shown(element)) << element;
        }
        ExpectSamePlace(WorldPosition(c.clickBox), WorldPosition(c.button));
        EXPECT_EQ(Reported(c.level == 4 ? "tutorial_reveal_booster_start"
                                        : "tutorial_remove_booster_start"),
                  1);

        EXPECT_EQ(TapOn(c.inertBox), c.inertBox);  // its binding runs and does nothing
        EXPECT_EQ(Key(c.pending), "false");
        EXPECT_EQ(prefs().GetInt(c.freeKey), 2);
        EXPECT_TRUE(Shown("TutorialsBackground"));

        EXPECT_EQ(TapOn(c.button), c.clickBox);
        EXPECT_FALSE(Shown("TutorialsBackground"));
        EXPECT_EQ(Key(c.pending), "true");
        EXPECT_EQ(prefs().GetInt(c.freeKey), 1);
        EXPECT_EQ(prefs().GetInt("BalanceCoins"), 300);
        EXPECT_EQ(Played(c.sound), 1);
        const std::vector<std::string> sent = Reports();
        const auto finish = std::find(sent.begin(), sent.end(), c.finish);
        ASSERT_NE(finish, sent.end());
        EXPECT_NE(std::find(finish, sent.end(), c.tap), sent.end()) << "the tap after the finish";
        if (c.level == 4) {
            // The first letter revealed; the button unlocked, showing the free use left.
            EXPECT_EQ(Key("UserAnswerLetter1Saved"), Word()[0]);
            EXPECT_EQ(Key("UserAnswerLetter1SavedColor"), "green");
            EXPECT_FALSE(Shown("ButtonRevealLock"));
            EXPECT_TRUE(Shown("RevealFreeAmount"));
            EXPECT_EQ(Object("RevealFreeAmount").text->text, "1");
        } else {
            // One tile for each letter of the word; the cover marks the booster used.
            EXPECT_EQ(TilesOnOffer(), static_cast<int>(Word().size()));
            EXPECT_EQ(Key("IsRemoveBoosterUsed"), "true");
            EXPECT_TRUE(Shown("ButtonRemoveLock"));
            EXPECT_FALSE(Shown("ButtonRemoveLockIcon"));
        }
        Forget();
    }
}

// An old save may reach a booster's tutorial with its free uses gone: the tutorial's use is
// still free, the count stays at none rather than going below, and the button shows its price,
// not a badge of free uses.
TEST_F(TutorialTest, BoosterTutorialWithNoFreeUseLeftCostsNothing) {
    StartAt(4, {"IsTutorRevealCompleted"}, 0);
    EXPECT_EQ(TapOn("ButtonReveal"), "TutorButtonRevealClickBox");
    EXPECT_EQ(prefs().GetInt("FreeRevealBoosterLeft"), 0);
    EXPECT_EQ(prefs().GetInt("BalanceCoins"), 300);
    EXPECT_EQ(Key("UserAnswerLetter1SavedColor"), "green");
    EXPECT_FALSE(Shown("RevealFreeAmount"));
    EXPECT_TRUE(Shown("RevealBoosterPrice"));
    EXPECT_TRUE(Object("RevealBoosterCoin").image->enabled);
}

// The copy shows the zoomed picture while the board's zoom is open, and not after it closed.
TEST_F(TutorialTest, CopyShowsTheZoomedPictureOnlyWhileItIsOpen) {
    StartAt(2, {});
    Object("ExpandedPicBox").SetActive(true);
    Object("ExpendedPic").image->sprite = "_LevelsImages/ДОМ_3";
    level().tutorialOverlay.TutorialPasteData();
    EXPECT_TRUE(Object("TutorExpandedPicBox").ActiveSelf());
    EXPECT_EQ(Object("TutorExpandedPic").image->sprite, "_LevelsImages/ДОМ_3");
    Object("ExpandedPicBox").SetActive(false);
    level().tutorialOverlay.TutorialPasteData();
    EXPECT_FALSE(Object("TutorExpandedPicBox").ActiveSelf());
}

// The first wrong letter in the answer, on any level: the hand on that slot, whose tap takes
// the letter out; the tutorial never shows again.
TEST_F(TutorialTest, WrongLetterTutorialPointsAtTheFirstWrongSlot) {
    struct Case {
        const char* label;
        int rightFirst;  // right letters placed before the wrong one
        int slot;        // where the wrong one lands
        const char* boxSprite;
        const char* tileSprite;
    };
    const Case cases[] = {
        {"slot 2 wrong while slot 1 is right", 1, 2, "anwerback", "answers_letter"},
        {"the last slot wrong, the answer full", 2, 3, "answerback_wrongword6", "wrong_letter_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartAt(2, {"IsTutorRemoveLetterCompleted"});
        const std::vector<std::string> word = Word();
        for (int i = 0; i < c.rightFirst; ++i) {
            EXPECT_EQ(TapOn("Letter" + std::to_string(TileWith(word[i])) + "Saved"),
                      "LetterElement" + std::to_string(TileWith(word[i])));
        }
        EXPECT_FALSE(Shown("TutorialsBackground"));
        const int wrong = TileWith(word[c.slot - 1], true);
        const std::string letter = Key(keys::OptionLetter(wrong).name);
        TapOn("LetterElement" + std::to_string(wrong));

        const std::string slot = std::to_string(c.slot);
        EXPECT_TRUE(Shown("TutorialsBackground"));
        EXPECT_TRUE(Shown("TutorTipRemoveLetter"));
        for (int k = 1; k <= 8; ++k) {
            EXPECT_EQ(Shown("TutorRemoveLetterClickBoxLetter" + std::to_string(k)), k == c.slot)
                << k;
        }
        EXPECT_EQ(Object("TutorRemoveLetterElements").Parent(),
                  &Object("TutorAnswerLetter" + slot));
        ExpectSamePlace(WorldPosition("TutorRemoveLetterElements"),
                        WorldPosition("ObjAnswerLetter" + slot));
        EXPECT_EQ(Object("TutorUserAnswerLetter" + slot + "Txt").text->text, letter);
        EXPECT_EQ(Object("TutorGridLayoutAnswer").image->sprite, c.boxSprite);
        EXPECT_EQ(Object("TutorAnswerLetter1").image->sprite, c.tileSprite);
        EXPECT_EQ(Reported("tutorial_remove_letter_start"), 1);

        EXPECT_EQ(TapOn("LetterElement" + std::to_string(TileWith("", true))), "");
        EXPECT_EQ(TapOn("ObjAnswerLetter" + slot), "TutorRemoveLetterClickBoxLetter" + slot);
        EXPECT_FALSE(Shown("TutorialsBackground"));
        EXPECT_EQ(Key(keys::AnswerLetter(c.slot).name), "");
        EXPECT_EQ(Key("IsTutorRemoveLetterCompleted"), "true");
        EXPECT_EQ(Played("Play_AnswerLetterClick"), 1);
        EXPECT_EQ(Reported("tutorial_remove_letter_finish"), 1);

        TapOn("LetterElement" + std::to_string(TileWith(word[c.slot - 1], true)));
        EXPECT_FALSE(Shown("TutorialsBackground")) << "it showed again";
        Forget();
    }
}

// A free hint letter on coming back replaces the wrong letter the hand points at. With no
// wrong letter left the tutorial goes, unfinished, and comes back at the next one; with one
// left the hand moves to it, over a copy of the board as it is now.
TEST_F(TutorialTest, FreeHintLetterUnderTheWrongLetterTutorialMovesOrClosesIt) {
    struct Case {
        const char* label;
        bool wrongFirst;  // slot 1 wrong (placed before the tutorial was due), else right
        int handAfter;    // the slot the hand points at after the hint; 0: the tutorial went
    };
    const Case cases[] = {
        {"the hint takes the only wrong letter's place", false, 0},
        {"a wrong letter is left after the hinted one", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartAt(7, {"IsTutorRemoveLetterCompleted"});
        prefs().SetInt("BalanceCoins", 100);  // short of coins: the hints promise letters
        const std::vector<std::string> word = Word();
        if (c.wrongFirst) {
            prefs().SetString("IsTutorRemoveLetterCompleted", "true");
            TapOn("LetterElement" + std::to_string(TileWith(word[0], true)));
            prefs().SetString("IsTutorRemoveLetterCompleted", "false");
        } else {
            TapOn("LetterElement" + std::to_string(TileWith(word[0])));
        }
        TapOn("LetterElement" + std::to_string(TileWith(word[1], true)));
        ASSERT_TRUE(Shown("TutorRemoveLetterElements"));
        const int hinted = c.wrongFirst ? 1 : 2;

        engine_->Pause(true);
        engine_->wallClock().AdvanceSeconds(600);
        engine_->Pause(false);
        engine_->Frame(kFrame);
        ASSERT_EQ(Key(keys::AnswerColor(hinted).name), "green");
        EXPECT_EQ(Shown("TutorialsBackground"), c.handAfter != 0);
        EXPECT_EQ(Shown("TutorRemoveLetterElements"), c.handAfter != 0);
        for (int k = 1; k <= 8; ++k) {
            EXPECT_EQ(Shown("TutorRemoveLetterClickBoxLetter" + std::to_string(k)),
                      k == c.handAfter)
                << k;
        }
        EXPECT_EQ(Key("IsTutorRemoveLetterCompleted"), "false");
        EXPECT_EQ(Reported("tutorial_remove_letter_start"), 1);
        EXPECT_EQ(Reported("tutorial_remove_letter_finish"), 0);

        if (c.handAfter != 0) {
            const std::string slot = std::to_string(c.handAfter);
            EXPECT_EQ(Object("TutorRemoveLetterElements").Parent(),
                      &Object("TutorAnswerLetter" + slot));
            for (int k = 1; k <= 3; ++k) {
                const Text& copy =
                    *Object("TutorUserAnswerLetter" + std::to_string(k) + "Txt").text;
                const Text& board = *Object("UserAnswerLetter" + std::to_string(k) + "Txt").text;
                EXPECT_EQ(copy.text, board.text) << k;
                EXPECT_EQ(copy.color, board.color) << k;
            }
            EXPECT_EQ(TapOn("ObjAnswerLetter" + slot), "TutorRemoveLetterClickBoxLetter" + slot);
            EXPECT_EQ(Key("IsTutorRemoveLetterCompleted"), "true");
        } else {
            TapOn("LetterElement" + std::to_string(TileWith(word[2], true)));
            EXPECT_TRUE(Shown("TutorRemoveLetterClickBoxLetter3")) << "it came back";
            EXPECT_EQ(Reported("tutorial_remove_letter_start"), 2);
        }
        Forget();
    }
}

// The overlay's answer box is the board's for every word length: as many slots, as wide.
TEST_F(TutorialTest, CopiedAnswerBoxHasTheWordsSlotsAndWidth) {
    const std::vector<std::pair<std::string, float>> cases = {
        {"КОТ", 536},     {"ЛУНА", 692},     {"ЗЕБРА", 864},
        {"ГИТАРА", 1028}, {"АВТОБУС", 1184}, {"АПЕЛЬСИН", 1340}};
    for (const auto& [word, width] : cases) {
        SCOPED_TRACE(word);
        levels_ = WriteLevels({word}, "levels-" + std::to_string(width) + ".json");
        StartFresh();  // the input tutorial copies the board
        const Vec2 size = Object("TutorGridLayoutAnswer").rectTransform().sizeDelta;
        EXPECT_EQ(size.x, width);
        EXPECT_EQ(size.y, 256);
        EXPECT_EQ(size, Object("AnswerGridPosition").rectTransform().sizeDelta);
        const size_t length = LetterCount(word);
        for (size_t k = 1; k <= 8; ++k) {
            EXPECT_EQ(Object("TutorAnswerLetter" + std::to_string(k)).ActiveSelf(), k <= length)
                << k;
        }
        ExpectSamePlace(WorldPosition("TutorAnswerLetter" + std::to_string(length)),
                        WorldPosition("ObjAnswerLetter" + std::to_string(length)));
        Forget();
    }
}

// The game killed while the reveal tutorial is up on level 4: started again, the saved board
// comes back under the same overlay, and its tap still finishes it.
TEST_F(TutorialTest, TutorialUpWhenTheGameIsKilledShowsAgainOnRestart) {
    StartAt(4, {"IsTutorRevealCompleted"});
    ASSERT_TRUE(Shown("TutorialsBackground"));
    const std::string tiles = Key("Letter1Saved") + Key("Letter7Saved") + Key("Letter12Saved");
    engine_.reset();  // killed: what the last frame committed is all that is left

    Launch();
    EXPECT_EQ(Key("Letter1Saved") + Key("Letter7Saved") + Key("Letter12Saved"), tiles);
    EXPECT_TRUE(Shown("TutorialsBackground"));
    EXPECT_TRUE(Shown("TutorRevealHand"));
    EXPECT_TRUE(level().tutorialOverlay.TutorContentSet);
    EXPECT_EQ(TapOn("ButtonReveal"), "TutorButtonRevealClickBox");
    EXPECT_EQ(Key("IsTutorRevealCompleted"), "true");
}

}  // namespace
}  // namespace lumika::testing
