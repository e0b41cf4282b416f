// The reveal and remove boosters on boards laid out by hand: which slot and which tile, what a
// use costs, the lock, and the button's look.
#include <string>
#include <vector>

#include "GameFixture.h"
#include "platform/Utf8.h"
#include "state/SavedKeys.h"

namespace lumika::testing {
namespace {

constexpr double kFrame = 1.0 / 60;

// A board to restore: the word, the twelve tiles ('-' after a letter: used), the slots
// ("" free; a letter with its tile; '*' after the tile: green).
struct Board {
    std::string word;
    // Start reads indexes 0 to 11 without checking the size, so a board must list twelve tiles.
    // Tile n of the game is element n - 1 here.
    std::vector<std::string> tiles;
    // The tile number counts from 1. The tile it names must carry its '-' too: Start writes both
    // sides as given and does not compare them. Slots after the end of the list, up to the eighth,
    // are saved empty.
    std::vector<std::pair<std::string, int>> slots;  // letter, tile (0: none)
    // Slot numbers count from 1; a slot that is not listed is saved white, even when its letter is
    // the right one.
    std::vector<int> green;                          // slots revealed
};

class BoosterTest : public GameFixture {
protected:
    // Saves the board, launches the game on it and runs one frame. With the board alone, a test
    // gets two free uses of each booster, 300 coins and both boosters unlocked.
    void Start(const Board& board, int32_t freeUses = 2, int32_t balance = 300,
               bool unlocked = true) {
        // The board's word is the fifth of five, to agree with the level number 5 saved below; the
        // other four only fill the places before it.
        levels_ = WriteLevels({"ДОМ", "ЛЕС", "СЫР", "МЯЧ", board.word});
        // The keys are written before Launch, so the game comes up on a level already in play and
        // restores it instead of starting with a fresh one.
        Seed([&](Prefs& p) {
            p.SetString("NoCodeDataMigrated", "true");
            p.SetString("Sounds", "true");
            p.SetInt("LevelNumberSaved", 5);
            p.SetString("LevelVariablesSet", "true");
            p.SetString("IsLevelCompleted", "false");
            p.SetString("IsRemoveBoosterUsed", "false");
            p.SetString("RightWord", board.word);
            p.SetInt("BalanceCoins", balance);
            p.SetInt("FreeRevealBoosterLeft", freeUses);
            p.SetInt("FreeRemoveBoosterLeft", freeUses);
            // The locks follow these flags: with both set to false, the buttons come up covered
            // and a click only shows a tip.
            for (const char* tutorial :
                 {"IsTutorRevealCompleted", "IsTutorRemoveBoosterCompleted"}) {
                p.SetString(tutorial, unlocked ? "true" : "false");
            }
            // The joined answer is built from the same letters as the slots, so the two agree at
            // launch. Gaps leave no trace in it: slots К, empty, Р give "КР".
            std::string full;
            for (int n = 1; n <= 12; ++n) {
                const std::string& tile = board.tiles[n - 1];
                // A Cyrillic letter takes two bytes in UTF-8, so a used tile such as "К-" is three
                // bytes long, and cutting the last byte leaves the whole letter.
                const bool used = tile.size() > 2 && tile.ends_with("-");
                p.SetString(keys::OptionLetter(n).name,
                            used ? tile.substr(0, tile.size() - 1) : tile);
                p.SetString(keys::OptionState(n).name, used ? "inactive" : "active");
            }
            for (int k = 1; k <= 8; ++k) {
                // The conditional yields a temporary pair, which the const reference keeps alive
                // for the whole pass of the loop.
                const auto& [letter, tile] = k <= static_cast<int>(board.slots.size())
                                                 ? board.slots[k - 1]
                                                 : std::pair<std::string, int>{"", 0};
                p.SetString(keys::AnswerLetter(k).name, letter);
                // Tile 0 means no tile and is saved as an empty string, the same as for a free
                // slot.
                p.SetString(keys::AnswerPosition(k).name, tile != 0 ? std::to_string(tile) : "");
                const bool green =
                    std::find(board.green.begin(), board.green.end(), k) != board.green.end();
                p.SetString(keys::AnswerColor(k).name, green ? "green" : "white");
                full += letter;
            }
            p.SetString("UserFullAnswer", full);
        });
        Launch(Options());
        engine_->Frame(kFrame);
        // Whatever launching and the first frame recorded is left out of Sounds and Reported,
        // which count from here.
        heard_ = engine_->effects().Recorded().size();
    }

    std::string Answer() {
        std::string out;
        for (int k = 1; k <= 8; ++k) {
            const std::string letter = prefs().GetString(keys::AnswerLetter(k).name);
            out += (k > 1 ? " " : "") + (letter.empty() ? "_" : letter) +
                   (prefs().GetString(keys::AnswerColor(k).name) == "green" ? "*" : "");
        }
        return out;
    }
    // The tiles on offer.
    std::string OnOffer() {
        std::string out;
        for (int n = 1; n <= 12; ++n) {
            if (prefs().GetString(keys::OptionState(n).name) == "active") {
                out += std::to_string(n) + prefs().GetString(keys::OptionLetter(n).name) + " ";
            }
        }
        return out;
    }
    // The sounds played since the start.
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        const auto& all = engine_->effects().Recorded();
        for (size_t i = heard_; i < all.size(); ++i) {
            if (all[i].kind == "sound") {
                out.push_back(all[i].fields["op"]);
            }
        }
        return out;
    }
    int Reported(const std::string& event) {
        int count = 0;
        const auto& all = engine_->effects().Recorded();
        for (size_t i = heard_; i < all.size(); ++i) {
            count += all[i].kind == "analytics.json" && all[i].fields.value("name", "") == event;
        }
        return count;
    }
    bool Shown(const std::string& name) { return Object(name).ActiveSelf(); }
    // Every filled slot names the used tile its letter stands for.
    void ExpectSlotsNameUsedTiles() {
        for (int k = 1; k <= 8; ++k) {
            const std::string origin = prefs().GetString(keys::AnswerPosition(k).name);
            if (!prefs().GetString(keys::AnswerLetter(k).name).empty()) {
                EXPECT_EQ(prefs().GetString(keys::OptionState(std::stoi(origin)).name), "inactive")
                    << "slot " << k;
            }
        }
    }

    // Index of the first effect that counts for the current board. Start sets it again for each
    // case of a loop.
    size_t heard_ = 0;
};

// Fillers that hold none of the words' letters.
const std::vector<std::string> kFill = {"Щ", "Ъ", "Ы", "Э", "Ю", "Ж", "Ф", "Х", "Ц"};

TEST_F(BoosterTest, RevealPutsTheRightLetterInTheFirstSlotThatNeedsIt) {
    struct Case {
        const char* label;
        Board board;
        std::string answer;   // after the reveal
        std::string onOffer;  // after the reveal
    };
    const Case cases[] = {
        {"a gap in the middle, from the lowest tile holding the letter",
         {"КОРА",
          {"К-", "О", "Р-", "Щ", "О", "Ъ", "Ы", "Э", "Ю", "Ж", "Ф", "А"},
          {{"К", 1}, {"", 0}, {"Р", 3}},
          {}},
         "К О* Р _ _ _ _ _",
         "4Щ 5О 6Ъ 7Ы 8Э 9Ю 10Ж 11Ф 12А "},
        {"the letter moves from a wrong place when no tile holds it",
         {"КОТ",
          {"К-", "О-", "Т", "Щ", "Ъ", "Ы", "Э", "Ю", "Ж", "Ф", "Х", "Ц"},
          {{"О", 2}, {"К", 1}},
          {}},
         "К* _ _ _ _ _ _ _",
         "2О 3Т 4Щ 5Ъ 6Ы 7Э 8Ю 9Ж 10Ф 11Х 12Ц "},
        {"a wrong letter in slot 1 goes back first",
         {"КОТ", {"К", "О", "Т-", "Щ", "Ъ", "Ы", "Э", "Ю", "Ж", "Ф", "Х", "Ц"}, {{"Т", 3}}, {}},
         "К* _ _ _ _ _ _ _",
         "2О 3Т 4Щ 5Ъ 6Ы 7Э 8Ю 9Ж 10Ф 11Х 12Ц "},
        {"revealed slots are passed over",
         {"КОТ", {"К-", "О", "Т", "Щ", "Ъ", "Ы", "Э", "Ю", "Ж", "Ф", "Х", "Ц"}, {{"К", 1}}, {1}},
         "К* О* _ _ _ _ _ _",
         "3Т 4Щ 5Ъ 6Ы 7Э 8Ю 9Ж 10Ф 11Х 12Ц "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Start(c.board);
        level().reveal.ReveaButtonCoreClick();
        EXPECT_EQ(Answer(), c.answer);
        EXPECT_EQ(OnOffer(), c.onOffer);
        // Only the booster's own sound: the letter back and the letter placed are silent.
        EXPECT_EQ(Sounds(), std::vector<std::string>{"Play_RevealBoosterUsed"});
        EXPECT_EQ(prefs().GetInt("FreeRevealBoosterLeft"), 1);
        ExpectSlotsNameUsedTiles();
        Close();
        std::filesystem::remove_all(root_ / "save");
    }
}

// A board reset on its own leaves the joined answer full until the next redraw; the tap then
// takes no letter, and the slot must not turn green empty, where no letter could land again.
TEST_F(BoosterTest, RevealThatPlacesNoLetterRevealsNothing) {
    Start({"КОТ", {"К", "О", "Т", "Щ", "Ъ", "Ы", "Э", "Ю", "Ж", "Ф", "Х", "Ц"}, {}, {}});
    // Set after Start, which saved an empty joined answer for this board. The key now holds as
    // many letters as the word while the slots are still empty.
    prefs().SetString("UserFullAnswer", "КОТ");
    // Calls the reveal step directly instead of going through ReveaButtonCoreClick, the button's
    // entry used by the other tests.
    level().reveal.RevealBoosterClicked();
    EXPECT_EQ(Answer(), "_ _ _ _ _ _ _ _");
    EXPECT_EQ(OnOffer(), "1К 2О 3Т 4Щ 5Ъ 6Ы 7Э 8Ю 9Ж 10Ф 11Х 12Ц ");
}

// The letter lands by a tap, which judges the answer; the booster judges again after it, and
// that second judgement must not win the level a second time.
TEST_F(BoosterTest, RevealThatCompletesTheWordWinsOnce) {
    Start({"КОТ",
           {"К-", "О", "Т-", "Щ", "Ъ", "Ы", "Э", "Ю", "Ж", "Ф", "Х", "Ц"},
           {{"К", 1}, {"", 0}, {"Т", 3}},
           {}});
    level().reveal.ReveaButtonCoreClick();
    EXPECT_EQ(Answer(), "К О* Т _ _ _ _ _");
    EXPECT_EQ(prefs().GetString("IsLevelCompleted"), "true");
    for (const char* report : {"word_formed", "win_screen", "level_finish"}) {
        EXPECT_EQ(Reported(report), 1) << report;
    }
    EXPECT_EQ(Sounds(),
              (std::vector<std::string>{"Play_WinScreenOpening", "Play_RevealBoosterUsed"}));
    // A second opening takes the look of a restart on a won level.
    const Animator& panel = *Object("WinscreenBack").animator;
    EXPECT_TRUE(panel.GetBool("WinScreenAppear"));
    EXPECT_FALSE(panel.GetBool("WinScreenAppearAppOpen"));
}

// The same for an answer the reveal fills but that is still wrong: one wrong word, not two.
TEST_F(BoosterTest, RevealThatFillsAWrongAnswerJudgesItOnce) {
    Start({"КОТ",
           {"К-", "О", "Т", "Щ-", "Ъ", "Ы", "Э", "Ю", "Ж", "Ф", "Х", "Ц"},
           {{"К", 1}, {"", 0}, {"Щ", 4}},
           {}});
    level().reveal.ReveaButtonCoreClick();
    EXPECT_EQ(Answer(), "К О* Щ _ _ _ _ _");
    EXPECT_EQ(prefs().GetString("IsLevelCompleted"), "false");
    EXPECT_EQ(Reported("word_formed"), 1);
    EXPECT_EQ(Sounds(),
              (std::vector<std::string>{"Play_WrongWordEntered", "Play_RevealBoosterUsed"}));
}

// A use is charged before the step: a free use first, then coins; too few coins open the shop.
TEST_F(BoosterTest, ReuseIsChargedFreeUsesFirstThenCoins) {
    const Board board{"КОТ", {"К", "О", "Т", "Щ", "Ъ", "Ы", "Э", "Ю", "Ж", "Ф", "Х", "Ц"}, {}, {}};
    struct Case {
        const char* label;
        int32_t freeUses;
        int32_t balance;
        int32_t freeAfter;
        int32_t balanceAfter;
        bool revealed;
    };
    // A reveal costs 50 coins. With one free use left the 300 coins stay untouched; with none, a
    // balance of 50 is enough and drops to 0; 49 is refused and stays 49.
    const Case cases[] = {
        {"the last free use", 1, 300, 0, 300, true},
        {"the balance equal to the price", 0, 50, 0, 0, true},
        {"one coin short", 0, 49, 0, 49, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Start(board, c.freeUses, c.balance);
        level().reveal.ReveaButtonCoreClick();
        EXPECT_EQ(prefs().GetInt("FreeRevealBoosterLeft"), c.freeAfter);
        EXPECT_EQ(prefs().GetInt("BalanceCoins"), c.balanceAfter);
        EXPECT_EQ(Answer(), c.revealed ? "К* _ _ _ _ _ _ _" : "_ _ _ _ _ _ _ _");
        // The shop opens exactly in the case where nothing was revealed.
        EXPECT_EQ(Shown("ShopFullScreenBox"), !c.revealed);
        // No free use left: the button shows the coin and the price.
        EXPECT_TRUE(Shown("RevealBoosterPrice"));
        EXPECT_EQ(Object("RevealBoosterPrice").text->text, "50");
        EXPECT_TRUE(Object("RevealBoosterCoin").image->enabled);
        Close();
        std::filesystem::remove_all(root_ / "save");
    }
}

TEST_F(BoosterTest, LockedButtonsShowTheirTipForTwoSecondsOnce) {
    const Board board{"КОТ", {"К", "О", "Т", "Щ", "Ъ", "Ы", "Э", "Ю", "Ж", "Ф", "Х", "Ц"}, {}, {}};
    Start(board, 2, 300, false);
    EXPECT_TRUE(Shown("ButtonRevealLock"));
    EXPECT_TRUE(Shown("ButtonRemoveLock"));
    // Both buttons are clicked twice while their tips are still up, and the second click must not
    // report the toast again.
    for (int i = 0; i < 2; ++i) {
        level().reveal.ReveaButtonCoreClick();
        level().remove.RemoveButtonCoreClick();
    }
    EXPECT_TRUE(Shown("ButtonRevealLockTip"));
    EXPECT_TRUE(Shown("ButtonRemoveLockTip"));
    EXPECT_EQ(Reported("reveal_booster_locked_info_toast"), 1);
    EXPECT_EQ(Reported("remove_booster_locked_info_toast"), 1);
    // 121 frames of 1/60 s come to about 2.017 s. The extra frame carries the clock past two
    // seconds even if the sum of 120 frames rounds to just under.
    for (int f = 0; f < 121; ++f) {
        engine_->Frame(kFrame);
    }
    EXPECT_FALSE(Shown("ButtonRevealLockTip"));
    EXPECT_FALSE(Shown("ButtonRemoveLockTip"));
    EXPECT_EQ(Answer(), "_ _ _ _ _ _ _ _");
    // Clicks on a locked button neither spend a use nor touch the board.
    EXPECT_EQ(prefs().GetInt("FreeRevealBoosterLeft"), 2);
    EXPECT_EQ(prefs().GetString("IsRemoveBoosterUsed"), "false");
}

TEST_F(BoosterTest, RemoveLeavesOneTileForEachLetterStillNeeded) {
    struct Case {
        const char* label;
        Board board;
        std::string answer;
        std::string onOffer;
    };
    const Case cases[] = {
        {"a letter twice in the word, one of them revealed from the lowest tile holding it",
         {"ОКО", {"О-", "К", "О", "Щ", "Ъ", "Ы", "Э", "Ю", "Ж", "Ф", "Х", "Ц"}, {{"О", 1}}, {1}},
         "О* _ _ _ _ _ _ _",
         "1О 2К "},
        {"a filler holds the letter at a lower tile than the word's",
         {"ОКО", {"О", "Щ", "Ъ", "Ы", "О", "К", "О", "Э", "Ю", "Ж", "Ф", "Х"}, {}, {}},
         "_ _ _ _ _ _ _ _",
         "1О 5О 6К "},
        {"right letters that are not revealed are cleared too",
         {"КОТ",
          {"К-", "О-", "Т", "Щ", "Ъ", "Ы", "Э", "Ю", "Ж", "Ф", "Х", "Ц"},
          {{"К", 1}, {"О", 2}},
          {}},
         "_ _ _ _ _ _ _ _",
         "1К 2О 3Т "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Start(c.board);
        level().remove.RemoveButtonCoreClick();
        EXPECT_EQ(Answer(), c.answer);
        EXPECT_EQ(OnOffer(), c.onOffer);
        // A revealed letter whose tile is on offer again names another used tile of its letter.
        ExpectSlotsNameUsedTiles();
        EXPECT_EQ(prefs().GetString("IsRemoveBoosterUsed"), "true");
        EXPECT_EQ(prefs().GetInt("FreeRemoveBoosterLeft"), 1);
        // The cover, without its padlock, marks the booster used on this level.
        EXPECT_TRUE(Shown("ButtonRemoveLock"));
        EXPECT_FALSE(Shown("ButtonRemoveLockIcon"));
        EXPECT_EQ(Reported("remove_booster_tap"), 1);

        level().remove.RemoveButtonCoreClick();  // once a level
        EXPECT_EQ(Reported("remove_booster_tap"), 1);
        EXPECT_EQ(prefs().GetInt("FreeRemoveBoosterLeft"), 1);
        Close();
        std::filesystem::remove_all(root_ / "save");
    }
}

TEST_F(BoosterTest, RemoveWithTooFewCoinsOpensTheShopAndStaysAvailable) {
    const Board board{"КОТ", {"К", "О", "Т", "Щ", "Ъ", "Ы", "Э", "Ю", "Ж", "Ф", "Х", "Ц"}, {}, {}};
    // No free uses and 79 coins, which is not enough for this booster.
    Start(board, 0, 79);
    level().remove.RemoveButtonCoreClick();
    EXPECT_TRUE(Shown("ShopFullScreenBox"));
    EXPECT_TRUE(Shown("ShopBackgroundFull"));
    EXPECT_EQ(Reported("shop_popup"), 1);
    // A refused use must leave the used mark, the coins and the tiles as they were, or the player
    // could not come back to it after buying coins.
    EXPECT_EQ(prefs().GetString("IsRemoveBoosterUsed"), "false");
    EXPECT_EQ(prefs().GetInt("BalanceCoins"), 79);
    EXPECT_EQ(OnOffer(), "1К 2О 3Т 4Щ 5Ъ 6Ы 7Э 8Ю 9Ж 10Ф 11Х 12Ц ");
    // The same cover marks a booster as used on this level, so it has to stay hidden here.
    EXPECT_FALSE(Shown("ButtonRemoveLock"));
}

}  // namespace
}  // namespace lumika::testing
