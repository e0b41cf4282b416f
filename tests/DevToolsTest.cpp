// The tester's panel and coins button: what they change in the store, what the panel shows,
// and that players never see the panel.
#include <string>

#include "GameFixture.h"
#include "game/devtools/LevelCheat.h"
#include "state/SavedKeys.h"

namespace lumika::testing {
namespace {

class DevToolsTest : public GameFixture {
protected:
    LevelCheat& cheat() { return *engine_->scene().FindComponent<LevelCheat>(); }
    int32_t SavedLevel() { return prefs().GetInt("LevelNumberSaved"); }
};

// The board keeps its level; the new number shows at once and is played at the next start.
TEST_F(DevToolsTest, LevelButtonsMoveTheSavedNumberAndThePanelShowsItAtOnce) {
    Seed([](Prefs& p) {
        p.SetString("NoCodeDataMigrated", "true");
        p.SetInt("LevelNumberSaved", 12);
    });
    LaunchPastTutorials(Options());
    const std::string word = prefs().GetString("RightWord");
    cheat().plus1();
    cheat().plus1();
    cheat().plus1();
    cheat().minus1();
    EXPECT_EQ(SavedLevel(), 14);
    EXPECT_EQ(cheat().currentlevel->text, "14") << "in the frame of the taps";
    engine_->Frame(1.0 / 60);
    EXPECT_EQ(prefs().GetString("RightWord"), word) << "the board keeps its level";

    Close();
    LaunchPastTutorials(Options());
    EXPECT_EQ(SavedLevel(), 14);
    EXPECT_NE(prefs().GetString("RightWord"), word);
    EXPECT_EQ(Object("LevelNumUI").text->text, "УРОВЕНЬ 14");
}

// Below the first level the level start's mend plays level 1.
TEST_F(DevToolsTest, ANumberPushedBelowOneStartsAtLevelOne) {
    Seed([](Prefs& p) {
        p.SetString("NoCodeDataMigrated", "true");
        p.SetInt("LevelNumberSaved", 5);
    });
    LaunchPastTutorials(Options());
    cheat().minus100();
    EXPECT_EQ(SavedLevel(), -95);
    Close();
    LaunchPastTutorials(Options());
    EXPECT_EQ(SavedLevel(), 1);
    EXPECT_EQ(Object("LevelNumUI").text->text, "УРОВЕНЬ 1");
}

TEST_F(DevToolsTest, CoinsButtonAddsTenThousand) {
    Seed([](Prefs& p) { p.SetInt("BalanceCoins", 300); });
    LaunchPastTutorials(Options());
    level().devCoins.DEV_Plus1000Coins();
    EXPECT_EQ(prefs().GetInt("BalanceCoins"), 10300);
    engine_->Frame(1.0 / 60);
    EXPECT_EQ(Object("BalanceUI").text->text, "10300");
}

TEST_F(DevToolsTest, ThePanelShowsOnlyWhenTurnedOn) {
    Launch();
    EXPECT_FALSE(Object("DevPanel").ActiveSelf());
    Close();
    EngineOptions options = Options();
    options.fieldOverrides.emplace_back("LevelCheat.PanelShown", true);
    Launch(options);
    EXPECT_TRUE(Object("DevPanel").ActiveSelf());
}

}  // namespace
}  // namespace lumika::testing
