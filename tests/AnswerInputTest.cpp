// Building the answer from the tiles, taking letters back, and judging it.
#include "GameFixture.h"
#include "platform/Utf8.h"
#include "state/SavedKeys.h"

#include <algorithm>

namespace lumika::testing {
namespace {

// The parts are bytes divided by 255; the red is 253, 44 and 58. They are compared for equality,
// so they must keep the digits the game uses.
constexpr Color kRed{0.99215686f, 0.17254902f, 0.22745098f, 1};
constexpr Color kGreen{0.5882353f, 0.81960785f, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// A saved level with the word КОТ whose letters sit on tiles 4, 9 and 2.
class AnswerInputTest : public GameFixture {
protected:
    // The base set-up goes first, and the pack it may have chosen is then replaced. A test that
    // needs another pack assigns levels_ again before StartBoard().
    void SetUp() override {
        GameFixture::SetUp();
        levels_ = WriteLevels({"КОТ", "ДОМ", "ЛЕС", "СЫР", "РЫБА", "ЛУНА"});
    }

    // Writes a finished deal into the store, with LevelVariablesSet "true" so the game restores
    // this board instead of dealing its own. The tests rely on the fixed letters: tiles 4, 9, 2
    // spell КОТ, 4, 9, 11 spell КОШ, and 1, 3, 5 spell АБВ.
    void StartBoard(int level = 1) {
        Seed([level](Prefs& p) {
            p.SetString("NoCodeDataMigrated", "true");
            p.SetInt("LevelNumberSaved", level);
            p.SetString("LevelVariablesSet", "true");
            p.SetString("RightWord", "КОТ");
            p.SetString("Sounds", "true");
            const char* letters[] = {"А", "Т", "Б", "К", "В", "Г", "Д", "Е", "О", "Ж", "Ш", "И"};
            for (int n = 1; n <= 12; ++n) {
                p.SetString(keys::OptionLetter(n).name, letters[n - 1]);
                p.SetString(keys::OptionState(n).name, "active");
            }
            for (int k = 1; k <= 8; ++k) {
                p.SetString(keys::AnswerLetter(k).name, "");
                p.SetString(keys::AnswerColor(k).name, "white");
            }
            p.SetString("IsLevelCompleted", "false");
        });
        Launch();
        // Drops the effects of starting up, so the first Sounds() of a test reports its own taps.
        engine_->effects().Drain();
    }

    void Tap(int tile) { level().answer.OptionLetterClick(tile); }
    // Draining empties the recorder, including effects of other kinds. Tests therefore also call
    // this just to forget earlier sounds, and two calls in a row give an empty second list.
    std::vector<std::string> Sounds() {
        std::vector<std::string> ops;
        for (const Effect& e : engine_->effects().Drain()) {
            if (e.kind == "sound") {
                ops.push_back(e.fields["op"]);
            }
        }
        return ops;
    }
};

TEST_F(AnswerInputTest, RightLettersFillTheSlotsAndOpenTheWinScreen) {
    levels_ = WriteLevels({"КОТ"});
    StartBoard();
    Tap(4);
    Tap(9);
    EXPECT_EQ(prefs().GetString("UserFullAnswer"), "КО");
    EXPECT_EQ(prefs().GetString("IsLevelCompleted"), "false");
    Tap(2);
    EXPECT_EQ(prefs().GetString("UserFullAnswer"), "КОТ");
    for (int n : {4, 9, 2}) {
        EXPECT_EQ(prefs().GetString(keys::OptionState(n).name), "inactive") << n;
    }
    // A slot's position holds the number of the tile its letter came from: slot 1 was filled from
    // tile 4 and slot 3 from tile 2. Taking a letter back uses it to free the right tile.
    EXPECT_EQ(prefs().GetString(keys::AnswerPosition(1).name), "4");
    EXPECT_EQ(prefs().GetString(keys::AnswerPosition(3).name), "2");
    EXPECT_EQ(prefs().GetString("IsLevelCompleted"), "true");
    EXPECT_TRUE(Object("WinscreenBack").image->enabled);
    EXPECT_EQ(Object("WinRightWord").text->text, "КОТ");
    EXPECT_EQ((std::vector<std::string>{"Play_OptionLetterClick", "Play_OptionLetterClick",
                                        "Play_OptionLetterClick", "Play_WinScreenOpening"}),
              Sounds());
}

TEST_F(AnswerInputTest, FullAnswerOrUsedTileChangesNothing) {
    StartBoard();
    Tap(4);
    Tap(4);  // already used
    EXPECT_EQ(prefs().GetString("UserFullAnswer"), "К");
    Tap(1);
    Tap(3);  // КАБ: full and wrong
    const std::string full = prefs().GetString("UserFullAnswer");
    Sounds();
    // Tile 5 is still free, but КАБ fills the three slots. The tap must be refused before the tile
    // is marked used, or that letter would be lost to the player.
    Tap(5);
    EXPECT_EQ(prefs().GetString("UserFullAnswer"), full);
    EXPECT_EQ(prefs().GetString(keys::OptionState(5).name), "active");
    EXPECT_TRUE(Sounds().empty());
}

// The board reset frees the tiles and the slots and nothing else: the joined answer, the dealt
// letters, the slots' origins and the won flag stay, and the deal that follows it writes them.
TEST_F(AnswerInputTest, BoardResetFreesTilesAndSlotsOnly) {
    StartBoard();
    Tap(1);
    Tap(3);
    Tap(5);  // АБВ: full and wrong
    // Both values are set away from their defaults, so the checks can tell what the reset writes
    // from what it leaves alone.
    prefs().SetString(keys::AnswerColor(2).name, "green");
    prefs().SetString("IsLevelCompleted", "true");
    engine_->scene().FindComponent<LevelsDic>()->ClearPrefsLevelData();
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(prefs().GetString(keys::OptionState(n).name), "active") << n;
    }
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(prefs().GetString(keys::AnswerLetter(k).name), "") << k;
        EXPECT_EQ(prefs().GetString(keys::AnswerColor(k).name), "white") << k;
    }
    // The slots are empty now while the joined text still holds АБВ: the two disagree until the
    // next deal clears the text.
    EXPECT_EQ(prefs().GetString("UserFullAnswer"), "АБВ");
    EXPECT_EQ(prefs().GetString(keys::OptionLetter(1).name), "А");
    EXPECT_EQ(prefs().GetString(keys::OptionLetter(12).name), "И");
    EXPECT_EQ(prefs().GetString(keys::AnswerPosition(1).name), "1");
    EXPECT_EQ(prefs().GetString(keys::AnswerPosition(3).name), "5");
    EXPECT_EQ(prefs().GetString("IsLevelCompleted"), "true");

    // The deal replaces the letters as well: tile 1 held А and now gives К, and the answer starts
    // again from nothing.
    level().generation.LevelGenerateData();
    EXPECT_EQ(prefs().GetString("UserFullAnswer"), "");
    Tap(1);
    EXPECT_EQ(prefs().GetString("UserFullAnswer"), "К");
}

TEST_F(AnswerInputTest, WrongAnswerTurnsRedAndRevealedLettersTurnGreenAfterHalfASecond) {
    StartBoard();
    // К was revealed by a booster: it sits green and fixed in slot 1.
    prefs().SetString(keys::AnswerColor(1).name, "green");
    Tap(4);
    Tap(9);
    Sounds();
    // The third letter fills the word, so it is judged at once. The sounds expected below are the
    // click followed by the wrong-word sound, without the two earlier clicks that were drained
    // above.
    Tap(11);  // КОШ
    EXPECT_EQ(Object("GridLayoutAnswer").image->sprite, "answerback_wrongword6");
    EXPECT_EQ(Object("ObjAnswerLetter2").image->sprite, "wrong_letter_2");
    EXPECT_TRUE(Object("AnswerBox").animator->GetBool("IsAnswerWrong"));
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(Object("UserAnswerLetter" + std::to_string(k) + "Txt").text->color, kRed);
    }
    EXPECT_EQ(Sounds(),
              (std::vector<std::string>{"Play_OptionLetterClick", "Play_WrongWordEntered"}));
    // 29 frames of 1/60 s make about 0.483 s, still short of the half second, and the 30th reaches
    // 0.5 s. Slot 1 is revealed and turns green then; slot 2 stays red.
    for (int frame = 0; frame < 29; ++frame) {
        engine_->Frame(1.0 / 60);
    }
    EXPECT_EQ(Object("UserAnswerLetter1Txt").text->color, kRed);
    engine_->Frame(1.0 / 60);
    EXPECT_EQ(Object("UserAnswerLetter1Txt").text->color, kGreen);
    EXPECT_EQ(Object("UserAnswerLetter2Txt").text->color, kRed);
}

TEST_F(AnswerInputTest, TakingALetterBackLeavesAGapTheNextTapFills) {
    StartBoard();
    Tap(4);
    Tap(9);
    Tap(11);  // КОШ, wrong
    Sounds();
    // Slot 2 gave О from tile 9, so that tile becomes active again. The joined answer skips the
    // gap and reads КШ, and with a slot free the word no longer counts as wrong: the box, the
    // animator flag and the colours go back.
    level().answer.AnswerLetterClick(2);
    EXPECT_EQ(prefs().GetString(keys::AnswerLetter(2).name), "");
    EXPECT_EQ(prefs().GetString(keys::OptionState(9).name), "active");
    EXPECT_EQ(prefs().GetString("UserFullAnswer"), "КШ");
    EXPECT_EQ(Object("GridLayoutAnswer").image->sprite, "anwerback");
    EXPECT_FALSE(Object("AnswerBox").animator->GetBool("IsAnswerWrong"));
    EXPECT_EQ(Object("UserAnswerLetter1Txt").text->color, kWhite);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Play_AnswerLetterClick"}));
    // The first empty slot is filled, not the one after the last letter: Т goes to slot 2 and slot
    // 4 stays empty.
    Tap(2);
    EXPECT_EQ(prefs().GetString(keys::AnswerLetter(2).name), "Т");
    EXPECT_EQ(prefs().GetString(keys::AnswerLetter(4).name), "");
}

TEST_F(AnswerInputTest, RevealedAndFreeSlotsCannotBeTakenBack) {
    StartBoard();
    prefs().SetString(keys::AnswerColor(1).name, "green");
    Tap(4);
    Sounds();
    level().answer.AnswerLetterClick(1);  // green
    level().answer.AnswerLetterClick(2);  // free
    EXPECT_EQ(prefs().GetString(keys::AnswerLetter(1).name), "К");
    EXPECT_EQ(prefs().GetString(keys::OptionState(4).name), "inactive");
    EXPECT_TRUE(Sounds().empty());
}

// A slot gives its letter back unless it is empty or Unicode white space; a text that only
// looks blank, or a stray byte, is a letter.
TEST_F(AnswerInputTest, WhiteSpaceInASlotIsNoLetterToTakeBack) {
    // The second value says whether the slot gives its letter back. The text counts as blank when
    // it is made up of white space throughout, so " К " is still a letter.
    const std::pair<const char*, bool> cases[] = {
        {"К", true},
        {"", false},
        {" ", false},
        {"\t\r\n", false},
        {"\v", false},             // vertical tab
        {"\f", false},             // form feed
        {"\u00A0", false},         // no-break space
        {"\u0085", false},         // next line
        {"\u2003\u202F", false},   // em space, narrow no-break space
        {"\u3000", false},         // ideographic space
        {"\u2028 \u2029", false},  // line and paragraph separators
        {"\u200B", true},          // zero-width space: not white space
        {"\xC2", true},            // a stray byte
        {"\xC2\xA0\x80", true},    // no-break space and a stray byte
        {" К ", true},
    };
    for (const auto& [text, taken] : cases) {
        // Printed with escapes, as most of these texts would be invisible in a failure message.
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        StartBoard();
        // The slot is filled by hand, since no tile carries such a text. Its position and the used
        // state of tile 4 are written too, so a successful removal has a tile to free and a
        // refused one visibly leaves it inactive.
        prefs().SetString(keys::AnswerLetter(1).name, text);
        prefs().SetString(keys::AnswerPosition(1).name, "4");
        prefs().SetString(keys::OptionState(4).name, "inactive");
        level().answer.AnswerLetterClick(1);
        EXPECT_EQ(prefs().GetString(keys::AnswerLetter(1).name), taken ? "" : text);
        EXPECT_EQ(prefs().GetString(keys::OptionState(4).name), taken ? "active" : "inactive");
        EXPECT_EQ(Sounds(), taken ? std::vector<std::string>{"Play_AnswerLetterClick"}
                                  : std::vector<std::string>{});
        Close();
        std::filesystem::remove_all(root_ / "save");
    }
}

TEST_F(AnswerInputTest, SilentRemovalRestoresTheSoundFlag) {
    StartBoard();
    Tap(4);
    Sounds();
    // The flag silences one removal: AnswerLetterClick sets it back to true, so the caller need
    // not restore it.
    level().answer.IsPlayAnswerSound = false;
    level().answer.AnswerLetterClick(1);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(level().answer.IsPlayAnswerSound);
}

TEST_F(AnswerInputTest, KilledOnTheWinScreenReopensItWithoutTheEntrance) {
    levels_ = WriteLevels({"КОТ"});
    StartBoard();
    Tap(4);
    Tap(9);
    Tap(2);
    const std::string picture = Object("WinCongratsImage").image->sprite;
    // No Seed() between the two launches: the second starts from what the win itself saved, as
    // after the app was killed.
    Close();
    Launch();
    const Animator& panel = *Object("WinscreenBack").animator;
    EXPECT_TRUE(panel.GetBool("WinScreenAppearAppOpen"));
    EXPECT_FALSE(panel.GetBool("WinScreenAppear"));
    EXPECT_TRUE(Object("WinscreenBack").image->enabled);
    EXPECT_EQ(Object("WinCongratsImage").image->sprite, "CongrSprite1");  // the scene's own
}

}  // namespace
}  // namespace lumika::testing

namespace lumika::testing {
namespace {

// What a right answer reports, once the start-up flow is over and analytics are ready.
class LevelFinishReportTest : public GameFixture {
protected:
    // Drains the recorder like Sounds(), so the reports made since the last drain are returned
    // once, in sending order.
    std::vector<std::string> JsonReports() {
        std::vector<std::string> names;
        for (const Effect& e : engine_->effects().Drain()) {
            if (e.kind == "analytics.json") {
                names.push_back(e.fields["name"]);
            }
        }
        return names;
    }
    // Level `number` of a pack of 60, whose words repeat every six levels.
    void StartLevel(int number) {
        // The six words differ and have three letters each, so Solve() needs three taps on
        // whichever level is started.
        const char* words[] = {"КОТ", "ДОМ", "ЛЕС", "СЫР", "МЯЧ", "ШАР"};
        std::vector<std::string> pack;
        for (int i = 0; i < 60; ++i) {
            pack.push_back(words[i % 6]);
        }
        levels_ = WriteLevels(pack);
        Seed([number](Prefs& p) {
            p.SetString("NoCodeDataMigrated", "true");
            p.SetInt("LevelNumberSaved", number);
            // Unlike StartBoard(), this leaves the level undealt, so the game picks the tiles and
            // Solve() has to search for them.
            p.SetString("LevelVariablesSet", "false");
            p.SetString("IsLevelCompleted", "false");
        });
        Launch();
        engine_->Frame(1.0 / 60);  // analytics become ready after the first frame
        engine_->effects().Drain();
    }
    void Solve() {
        // The word is split by letter because a Cyrillic letter takes two bytes in UTF-8.
        for (const std::string& letter : SplitLetters(prefs().GetString("RightWord"))) {
            for (int n = 1; n <= 12; ++n) {
                // The state is read again for each letter, since the tap before it used up a tile;
                // a letter that occurs twice would thus take two different tiles. The break keeps
                // it to one tap per letter.
                if (prefs().GetString(keys::OptionState(n).name) == "active" &&
                    prefs().GetString(keys::OptionLetter(n).name) == letter) {
                    level().answer.OptionLetterClick(n);
                    break;
                }
            }
        }
    }
};

TEST_F(LevelFinishReportTest, MilestoneLevelsAddTheirOwnFinishReport) {
    // Every milestone, and levels beside some: only a milestone adds level_finish_<n>.
    const std::pair<int, const char*> cases[] = {{1, "level_finish_1"},   {2, nullptr},
                                                 {5, "level_finish_5"},   {6, nullptr},
                                                 {10, "level_finish_10"}, {20, "level_finish_20"},
                                                 {21, nullptr},           {50, "level_finish_50"}};
    for (const auto& [number, milestone] : cases) {
        SCOPED_TRACE(number);
        StartLevel(number);
        Solve();
        // The order is part of the check: the formed word, the win screen, the finish, and the
        // milestone's own report last.
        std::vector<std::string> expected = {"word_formed", "win_screen", "level_finish"};
        if (milestone != nullptr) {
            expected.push_back(milestone);
        }
        EXPECT_EQ(JsonReports(), expected);
        // The win is saved, so the store is removed before the next level is started; closing
        // first ends the game that uses it.
        Close();
        std::filesystem::remove_all(root_ / "save");
    }
}

TEST_F(LevelFinishReportTest, RestoredWonLevelReopensTheWinScreenWithoutReports) {
    StartLevel(6);
    Solve();
    Close();
    Launch();
    // Analytics become ready in this frame, so a report wrongly made while the won level was
    // restored would have left the queue and be seen below.
    engine_->Frame(1.0 / 60);
    const auto reports = JsonReports();
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "word_formed"), 0);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "win_screen"), 0);
    EXPECT_TRUE(Object("WinscreenBack").animator->GetBool("WinScreenAppearAppOpen"));
}

}  // namespace
}  // namespace lumika::testing
