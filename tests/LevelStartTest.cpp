// Start-up of the game: the legacy migration, the level decision and the frame loop.
#include <map>

#include "GameFixture.h"
#include "state/GameDates.h"
#include "state/SavedKeys.h"

namespace lumika::testing {
namespace {

using Expected = std::map<std::string, std::variant<std::string, int32_t>>;

// The type held by each expected value picks the check: a std::string entry must be stored as
// Text, an int32_t entry as Int, so the number 1 saved as the text "1" fails. Keys that are not
// listed go unchecked, and a mismatch does not stop the loop.
void ExpectKeys(Prefs& prefs, const Expected& expected) {
    for (const auto& [key, value] : expected) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            EXPECT_EQ(prefs.TypeOf(key), Prefs::ValueType::Text) << key;
            EXPECT_EQ(prefs.GetString(key), *text) << key;
        } else {
            EXPECT_EQ(prefs.TypeOf(key), Prefs::ValueType::Int) << key;
            EXPECT_EQ(prefs.GetInt(key), std::get<int32_t>(value)) << key;
        }
    }
}

// Expects the board of a level before the first move: twelve option tiles active, eight answer
// slots empty and white, four reveal flags off and the level not won. It reads the store and not
// the scene, so Boot is enough before it.
void ExpectBoardReset(Prefs& prefs) {
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(prefs.GetString(keys::OptionState(n).name), "active") << n;
    }
    for (int k = 1; k <= 8; ++k) {
        // The type is checked beside the value because the comparison with "" alone does not say
        // that the slot is stored as text.
        EXPECT_EQ(prefs.TypeOf(keys::AnswerLetter(k).name), Prefs::ValueType::Text) << k;
        EXPECT_EQ(prefs.GetString(keys::AnswerLetter(k).name), "") << k;
        EXPECT_EQ(prefs.GetString(keys::AnswerColor(k).name), "white") << k;
    }
    for (int i = 1; i <= 4; ++i) {
        // The number stands in the middle of the key, so i = 3 reads "Revealed3Letter".
        EXPECT_EQ(prefs.GetString("Revealed" + std::to_string(i) + "Letter"), "false");
    }
    EXPECT_EQ(prefs.GetString("IsLevelCompleted"), "false");
}

using MigrationTest = GameFixture;

TEST_F(MigrationTest, FreshInstallWritesTheStartingValues) {
    // Boot, not Launch: the starting value "false" of "LevelVariablesSet" can be seen here because
    // no level has been generated yet. After Launch a fresh install holds "true".
    Boot(Options());
    ExpectKeys(prefs(), {{"NoCodeDataMigrated", "true"},
                         {"LevelNumberSaved", 1},
                         {"LevelVariablesSet", "false"},
                         {"BalanceCoins", 300},
                         {"FreeRevealBoosterLeft", 2},
                         {"FreeRemoveBoosterLeft", 2},
                         {"IsRemoveBoosterUsed", "false"},
                         {"IsTutorInputCompleted", "false"},
                         {"IsTutorRevealCompleted", "false"},
                         {"IsTutorRemoveBoosterCompleted", "false"},
                         {"IsTutorRemoveLetterCompleted", "false"},
                         {"Sounds", "true"},
                         {"NumWelcomeBack", 0}});
    ExpectBoardReset(prefs());
    // The first run never writes the advert count; the rest are written by their owners later.
    for (const char* key : {"ad_rewarded_viewed", "sysString", "ShopRewordTimeBlockFinish",
                            "NextClassicLevelNumRewardButton"}) {
        // HasKey is asked instead of comparing with a default, because a key written with 0 or ""
        // would also count as written.
        EXPECT_FALSE(prefs().HasKey(key)) << key;
    }
}

// A tutorial starts only on "false", on its own level (input 1, reveal 4, remove booster 9;
// a wrong letter on any level), and a booster stays locked until its tutorial was played.
TEST_F(MigrationTest, TutorialFlagsTheOldStoreLacksFollowTheLevel) {
    struct Case {
        // The JSON text of the old store, which also names the case in the failure output. The
        // four fields after it are the stored texts "true" or "false" expected after the
        // migration.
        const char* legacy;
        const char* input;
        const char* reveal;
        const char* removeBooster;
        const char* removeLetter;
    };
    // A flag the old store lacks becomes "true" once the level is past the tutorial's own level.
    // So reveal (level 4) is still "false" at level 4 and "true" at 5, and the remove booster
    // (level 9) turns between 9 and 10. The wrong-letter flag has no level of its own and stays
    // "false" even at 50.
    const Case cases[] = {
        // The starting values only: the first-run column.
        {R"({"LevelNumberSaved": 1, "BalanceCoins": 300})", "false", "false", "false", "false"},
        // No level: level 1.
        {R"({"BalanceCoins": 80})", "false", "false", "false", "false"},
        {R"({"LevelNumberSaved": 2})", "true", "false", "false", "false"},
        {R"({"LevelNumberSaved": 4})", "true", "false", "false", "false"},
        {R"({"LevelNumberSaved": 5})", "true", "true", "false", "false"},
        {R"({"LevelNumberSaved": 9})", "true", "true", "false", "false"},
        {R"({"LevelNumberSaved": 10})", "true", "true", "true", "false"},
        {R"({"LevelNumberSaved": 50})", "true", "true", "true", "false"},
        // What the old store holds wins, past the level or not.
        {R"({"LevelNumberSaved": 50, "IsTutorRevealCompleted": false,
             "IsTutorRemoveLetterCompleted": true})",
         "true", "false", "true", "true"},
        {R"({"LevelNumberSaved": 2, "IsTutorRemoveBoosterCompleted": true})", "true", "false",
         "true", "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legacy);
        // Each case needs an empty save: the "NoCodeDataMigrated" mark left by the case before
        // would keep the next legacy file from being migrated.
        std::filesystem::remove_all(root_ / "save");
        auto options = Options();
        // The same file name is used again in each pass, so the text must be written before Boot
        // reads it.
        options.legacyFile = WriteFile("legacy.json", c.legacy);
        Boot(options);
        ExpectKeys(prefs(), {{"IsTutorInputCompleted", c.input},
                             {"IsTutorRevealCompleted", c.reveal},
                             {"IsTutorRemoveBoosterCompleted", c.removeBooster},
                             {"IsTutorRemoveLetterCompleted", c.removeLetter}});
        // The engine is destroyed before the next pass deletes the save folder under it. prefs()
        // belongs to the running game, so the checks have to come before this line.
        engine_.reset();
    }
}

TEST_F(MigrationTest, LegacyPlayerKeepsProgressAndGetsTheLevelAnew) {
    auto options = Options();
    // The old store holds JSON booleans and integers. Booleans arrive as the texts "true" and
    // "false", integers as Int values, which ExpectKeys tells apart by type. A 0 is kept as well:
    // FreeRevealBoosterLeft stays 0 and does not turn into the starting value 2.
    options.legacyFile = WriteFile("legacy.json", R"({
        "LevelNumberSaved": 7, "BalanceCoins": 45, "FreeRevealBoosterLeft": 0,
        "FreeRemoveBoosterLeft": 1, "IsRemoveBoosterUsed": true, "IsTutorInputCompleted": true,
        "IsTutorRevealCompleted": true, "IsTutorRemoveBoosterCompleted": false,
        "IsTutorRemoveLetterCompleted": true, "Sounds": false, "ad_rewarded_viewed": 12})");
    // Launch goes on past the migration to the level decision, so "LevelVariablesSet" is expected
    // to be "true" below, where a mere Boot of a fresh install leaves "false".
    Launch(options);
    ExpectKeys(prefs(), {{"NoCodeDataMigrated", "true"},
                         {"LevelNumberSaved", 7},
                         {"BalanceCoins", 45},
                         {"FreeRevealBoosterLeft", 0},
                         {"FreeRemoveBoosterLeft", 1},
                         {"IsRemoveBoosterUsed", "true"},
                         {"IsTutorInputCompleted", "true"},
                         {"IsTutorRevealCompleted", "true"},
                         {"IsTutorRemoveBoosterCompleted", "false"},
                         {"IsTutorRemoveLetterCompleted", "true"},
                         {"Sounds", "false"},
                         {"ad_rewarded_viewed", 12},
                         {"LevelVariablesSet", "true"}});
    // A fresh install writes 0 here, so the missing key shows that the legacy path does not simply
    // lay the old values over a full set of starting values.
    EXPECT_FALSE(prefs().HasKey("NumWelcomeBack"));
    // The saved level is generated afresh on the first frame.
    EXPECT_EQ(prefs().GetString("RightWord"), *level().peers.levelsDic->LevelsList.WordOfLevel(7));
}

TEST_F(MigrationTest, LegacyStoreMissingNamesFallsBackToStartingValues) {
    auto options = Options();
    // The fallback works key by key: the 80 coins are kept while the level, the boosters and the
    // sound setting take their starting values.
    options.legacyFile = WriteFile("legacy.json", R"({"BalanceCoins": 80})");
    Boot(options);
    ExpectKeys(prefs(), {{"LevelNumberSaved", 1},
                         {"BalanceCoins", 80},
                         {"FreeRevealBoosterLeft", 2},
                         {"Sounds", "true"},
                         {"IsRemoveBoosterUsed", "false"}});
    // The advert count has no starting value, so it stays absent when the old store does not name
    // it.
    EXPECT_FALSE(prefs().HasKey("ad_rewarded_viewed"));
}

TEST_F(MigrationTest, SecondLaunchWritesNothing) {
    // The first run goes through the level decision, so the migration and the generated level are
    // both on disk before the second start.
    Launch();
    Close();
    Boot(Options());
    // PendingCount is read straight after Boot, before any frame: a start that wrote a starting
    // value again would leave it above zero.
    EXPECT_EQ(prefs().PendingCount(), 0u);
}

TEST_F(MigrationTest, MigratedStoreIsNotMigratedAgainEvenWithALegacyFile) {
    // The mark "NoCodeDataMigrated" alone decides that the store is up to date. Many of the usual
    // keys are left out on purpose, and the zero pending writes below show that they are not
    // filled in either.
    Seed([](Prefs& p) {
        p.SetString("NoCodeDataMigrated", "true");
        p.SetInt("LevelNumberSaved", 3);
        p.SetInt("BalanceCoins", 10);
    });
    auto options = Options();
    options.legacyFile =
        WriteFile("legacy.json", R"({"LevelNumberSaved": 9, "BalanceCoins": 900})");
    Boot(options);
    EXPECT_EQ(prefs().PendingCount(), 0u);
    EXPECT_EQ(prefs().GetInt("LevelNumberSaved"), 3);
}

using LevelDecisionTest = GameFixture;

TEST_F(LevelDecisionTest, FreshInstallGeneratesLevelOne) {
    Launch();
    // The word is spelled out here, which ties the test to the first entry of the fixture's
    // default catalogue.
    EXPECT_EQ(prefs().GetString("RightWord"), "КОТ");
    EXPECT_EQ(prefs().GetString("LevelVariablesSet"), "true");
    EXPECT_TRUE(level().startup.StartFlowFinishedLevelDic);
    EXPECT_EQ(Object("LevelNumUI").text->text, "УРОВЕНЬ 1");
    EXPECT_FALSE(Object("PopUpComingSoon").ActiveSelf());
}

TEST_F(LevelDecisionTest, SavedBoardIsRestoredAsItWas) {
    Launch();
    // The vector counts from 0 and the tiles from 1: the letter of tile n is letters[n - 1], so
    // letters[1] below belongs to tile 2.
    std::vector<std::string> letters;
    for (int n = 1; n <= 12; ++n) {
        letters.push_back(prefs().GetString(keys::OptionLetter(n).name));
    }
    // A move is laid down by hand in the store: tile 2 is used up and its letter stands green in
    // answer slot 1. "UserFullAnswer" is left alone on purpose, see the check after the second
    // launch.
    prefs().SetString(keys::OptionState(2).name, "inactive");
    prefs().SetString(keys::AnswerLetter(1).name, letters[1]);
    prefs().SetString(keys::AnswerColor(1).name, "green");
    Close();

    // A seed is passed explicitly for the second run; the letters compared below must come from
    // the save, whatever the random numbers would give.
    Launch(Options(/*seed=*/99));
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(prefs().GetString(keys::OptionLetter(n).name), letters[n - 1]) << n;
        // The text object on the tile has the same name as the saved key, so one name reaches both
        // the stored letter and the drawn one.
        EXPECT_EQ(Object(keys::OptionLetter(n).name).text->text, letters[n - 1]) << n;
    }
    EXPECT_EQ(prefs().GetString(keys::OptionState(2).name), "inactive");
    EXPECT_EQ(Object("LetterElement2").image->sprite, "OptionLetterBack");
    EXPECT_EQ(Object("UserAnswerLetter1Txt").text->text, letters[1]);
    // The green of a right letter is 150/255 red, 209/255 green and no blue. The "green" in the
    // store is a name that the game turns into this colour.
    EXPECT_EQ(Object("UserAnswerLetter1Txt").text->color, (Color{0.5882353f, 0.81960785f, 0, 1}));
    // The test never wrote this key, so the game has to rebuild the joined answer from the answer
    // slots while it restores the board.
    EXPECT_EQ(prefs().GetString("UserFullAnswer"), letters[1]);
    EXPECT_TRUE(level().startup.StartFlowFinishedLevelDic);
}

TEST_F(LevelDecisionTest, ChangedCatalogueWordDropsTheSavedBoard) {
    // The catalogue is read at launch, so levels_ must be set before it. The same holds for the
    // updated one below.
    levels_ = WriteLevels({"КОТ", "ДОМ"});
    Launch();
    prefs().SetString(keys::OptionState(1).name, "inactive");
    prefs().SetString(keys::AnswerLetter(1).name, "К");
    prefs().SetString("IsRemoveBoosterUsed", "true");  // on the board the update drops
    Close();

    // Level 1 now means another word. The saved "RightWord" is still "КОТ", and this mismatch
    // makes the game give up the board although "LevelVariablesSet" says that one was generated.
    levels_ = WriteLevels({"СЫР", "ДОМ"}, "levels-updated.json");
    Launch();
    EXPECT_EQ(prefs().GetString("RightWord"), "СЫР");
    EXPECT_EQ(prefs().GetString("IsRemoveBoosterUsed"), "false") << "the new board's booster";
    EXPECT_EQ(prefs().GetString(keys::OptionLetter(1).name), "С");
    // Tile 1 and answer slot 1 were changed by hand before the update, so "active" and "" show
    // that the move was dropped along with the letters.
    EXPECT_EQ(prefs().GetString(keys::OptionState(1).name), "active");
    EXPECT_EQ(prefs().GetString(keys::AnswerLetter(1).name), "");
    EXPECT_EQ(Object("PopUpComingSoon").ActiveSelf(), false);
}

TEST_F(LevelDecisionTest, PastTheLastLevelShowsTheNoNewLevelsPopup) {
    levels_ = WriteLevels({"КОТ", "ДОМ", "ЛЕС"});
    Seed([](Prefs& p) {
        p.SetString("NoCodeDataMigrated", "true");
        // Three words make levels 1 to 3, so 4 is the first level without a word.
        p.SetInt("LevelNumberSaved", 4);
        p.SetString("LevelVariablesSet", "false");
    });
    Launch();
    EXPECT_TRUE(Object("PopUpComingSoon").ActiveSelf());
    EXPECT_EQ(Object("Background").image->sprite, Object("PopUpComingSoon").image->sprite);
    // "LevelVariablesSet" was "false", which asks for a new board, but there is no word to build
    // it from. So neither letters nor a word are written and the flag stays "false".
    EXPECT_FALSE(prefs().HasKey("Letter1Saved"));
    EXPECT_FALSE(prefs().HasKey("RightWord"));
    EXPECT_EQ(prefs().GetString("LevelVariablesSet"), "false");
    // The start flow has to finish on this path too, not just when a board is shown.
    EXPECT_TRUE(level().startup.StartFlowFinishedLevelDic);
}

TEST_F(LevelDecisionTest, MissingGeneratedFlagWithTheRightWordRestores) {
    // A "LevelVariablesSet" that is not "false" (here: missing) trusts the saved board.
    levels_ = WriteLevels({"КОТ"});
    Seed([](Prefs& p) {
        p.SetString("NoCodeDataMigrated", "true");
        p.SetInt("LevelNumberSaved", 1);
        // The word equals the catalogue's word for level 1; with a different one the board would
        // be dropped as in the test above.
        p.SetString("RightWord", "КОТ");
        const char* letters[] = {"Т", "О", "К", "А", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И"};
        for (int n = 1; n <= 12; ++n) {
            p.SetString(keys::OptionLetter(n).name, letters[n - 1]);
            // Tile 5 keeps its letter but gets no state, so the checks below see what a missing
            // state does by itself.
            if (n != 5) {
                p.SetString(keys::OptionState(n).name, "active");
            }
        }
    });
    Launch();
    EXPECT_EQ(prefs().GetString(keys::OptionLetter(1).name), "Т");
    // Restoring leaves the flag as it was found and does not add it.
    EXPECT_FALSE(prefs().HasKey("LevelVariablesSet"));
    // Slot 5 has no state key at all: it is drawn as inactive.
    const GameObject& tile = Object("LetterElement5");
    EXPECT_EQ(tile.image->sprite, "OptionLetterBack");
    // The faded tile has an alpha of 128/255, while its colour stays white.
    EXPECT_EQ(tile.image->color, (Color{1, 1, 1, 0.5019608f}));
    EXPECT_FALSE(Object("Letter5Saved").ActiveSelf());
    // Tile 4 was saved as "active" and serves as the contrast: the full sprite, full opacity and a
    // visible letter.
    EXPECT_EQ(Object("LetterElement4").image->sprite, "letter_new");
    EXPECT_EQ(Object("LetterElement4").image->color, (Color{1, 1, 1, 1}));
    EXPECT_TRUE(Object("Letter4Saved").ActiveSelf());
}

using FrameLoopTest = GameFixture;

// The welcome-back gift writes "sysString" on the first frame; the countdown's saves follow.
TEST_F(FrameLoopTest, LastSeenIsSavedAfterTheStartValueAndThenEveryMinute) {
    Launch();
    const std::string atStart = prefs().GetString("sysString");
    // Launch has already run the first frame, so the count starts at 1.
    int frames = 1;
    // The loop waits for the stored text to change; the limit of 1000 frames ends it when no save
    // comes, and the check after it then fails.
    while (prefs().GetString("sysString") == atStart && frames < 1000) {
        engine_->Frame(1.0 / 60);
        ++frames;
    }
    // 5 s of countdown, then the frame that finds it below zero.
    EXPECT_NEAR(frames, 301, 1);
    const WallClock& clock = engine_->wallClock();
    const auto first = DecodeLastSeen(prefs().GetString("sysString"), clock.UtcOffsetMinutes());
    ASSERT_TRUE(first);
    // No frame runs between the save and this line, so the decoded moment must match the clock
    // exactly and not just roughly.
    EXPECT_EQ(*first, clock.LocalTicks());

    const std::string written = prefs().GetString("sysString");
    int more = 0;
    while (prefs().GetString("sysString") == written && more < 5000) {
        engine_->Frame(1.0 / 60);
        ++more;
    }
    // After the first save the countdown starts from a minute: 60 * 60 = 3600 frames and one more
    // to fall below zero.
    EXPECT_NEAR(more, 3601, 1);
}

TEST_F(FrameLoopTest, ZeroStartValueNeverSavesLastSeen) {
    auto options = Options();
    // The override replaces the 5 s start value and has to be in the options before Launch, since
    // the countdown begins with the level.
    options.fieldOverrides.emplace_back("LevelVariables.LeftTimeBeforeSave", 0);
    Launch(options);
    const std::string atStart = prefs().GetString("sysString");
    // 600 frames are 10 s, twice the time the usual start value needs until its first save.
    for (int i = 0; i < 600; ++i) {
        engine_->Frame(1.0 / 60);
    }
    EXPECT_EQ(prefs().GetString("sysString"), atStart);
}

TEST_F(FrameLoopTest, RayWheelTurnsClockwiseOnlyWhileTheLevelIsWon) {
    Launch();
    // A reference to the live field, not a copy: each check below reads the angle after the latest
    // frame. It is valid only while the scene exists.
    const float& angle = Object("WinCaruselImg").rectTransform().rotationZ;
    engine_->Frame(0.5);
    // Half a second passes without a turn first, so the angle below comes from the one frame after
    // the win.
    EXPECT_EQ(angle, 0.0f);
    prefs().SetString("IsLevelCompleted", "true");
    engine_->Frame(0.5);
    // Half a second gives -15, a speed of 30 per second; the minus sign is the clockwise
    // direction.
    EXPECT_FLOAT_EQ(angle, -15.0f);
}

TEST_F(FrameLoopTest, EnableEventSystemTurnsInputBackOn) {
    Launch();
    EventSystem& dispatcher = *Object("EventSystemObject").eventSystem;
    // Input is switched off on the object itself, so the call below has something to undo.
    dispatcher.enabled = false;
    level().press.EnableEventSystem();
    EXPECT_TRUE(dispatcher.enabled);
    EXPECT_FALSE(level().press.IsBlocked());
}

TEST_F(FrameLoopTest, ShopBlockInThePastClearsTheTimerFlag) {
    Seed([](Prefs& p) { p.SetString("ShopRewordTimeBlockFinish", "2000-01-01 01:00:00"); });
    Launch();
    // The stored date is loaded into the shop's field as it is, even though it has passed; what
    // changes is the separate timer flag.
    EXPECT_EQ(level().shop.ShopRewordTimeBlockFinish, "2000-01-01 01:00:00");
    EXPECT_EQ(prefs().GetString("Event_rewarded_ad_timer"), "false");
}

}  // namespace
}  // namespace lumika::testing
