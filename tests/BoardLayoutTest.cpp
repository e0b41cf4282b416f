// The board fitted to the screen: the sizes the grid sizing gives a board column, the strip
// kept free at the bottom, the whole board and win screen on screens from a small phone to a
// tablet, the lock tips, and the picture zoom.
#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/analytics/EventsAnalytics.h"
#include "game/board/DynamicGrid.h"
#include "game/board/LayoutTransform.h"
#include "game/board/LayoutTransformWin.h"
#include "game/board/PicsTap.h"
#include "platform/Screen.h"
#include "platform/scene/Layout.h"
#include "state/SavedKeys.h"

namespace lumika::testing {
namespace {

constexpr double kFrame = 1.0 / 60;

class BoardLayoutTest : public GameFixture {
protected:
    DynamicGrid& grid() { return *engine_->scene().FindComponent<DynamicGrid>(); }
    Vec2 SizeOf(std::string_view name) {
        const Rect r = Object(name).rectTransform().rect();
        return {r.width, r.height};
    }
    Rect World(std::string_view name) { return Object(name).rectTransform().WorldRect(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_->Frame(kFrame);
        }
    }
    // The text parameters of the last report of `event` to the parameter service.
    nlohmann::json LastParams(const std::string& event) const {
        nlohmann::json params;
        for (const Effect& e : engine_->effects().Recorded()) {
            if (e.kind == "analytics.param" && e.fields.value("name", "") == event) {
                params = e.fields.value("params", nlohmann::json::array());
            }
        }
        return params;
    }
    static std::string Param(const nlohmann::json& params, const std::string& name) {
        for (const auto& pair : params) {
            if (pair[0] == name) {
                return pair[1];
            }
        }
        return "<absent>";
    }
};

void ExpectSize(Vec2 actual, Vec2 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

struct SizingCase {
    const char* label;
    Vec2 column;
    Vec2 pictures;
    Vec2 letters;  // the option letters area
    float line;
    Vec2 tile;
    Vec2 boosters;
    float cell;  // the picture cell; the scene's grid has 20 between cells and 10 inside
};

// Every size follows from the board column's rect: the pictures take 56 % of its height (no
// more than its width), the answer box 243, the letters 29 %; a letter line is 0.3 of the
// letters area up to 204.
TEST_F(BoardLayoutTest, BoardSizesFollowFromTheColumn) {
    const SizingCase cases[] = {
        {"worked example",
         {1080, 1500},
         {840, 808},
         {808, 435},
         130.5f,
         {115.68f, 120.5f},
         {823, 117.45f},
         384},
        {"narrow and tall: the width bounds the pictures",
         {900, 2400},
         {900, 868},
         {868, 696},
         204,
         {186.24f, 194},
         {1264, 183.6f},
         414},
        {"short and wide",
         {1600, 1200},
         {672, 640},
         {640, 348},
         104.4f,
         {90.624f, 94.4f},
         {666.4f, 93.96f},
         300},
        {"very tall: the lines stop at 204",
         {2500, 3000},
         {1680, 1648},
         {1648, 870},
         204,
         {186.24f, 194},
         {1264, 183.6f},
         804},
    };
    LaunchPastTutorials(Options());
    for (const SizingCase& c : cases) {
        SCOPED_TRACE(c.label);
        Object("AnswerLettersButtonsLayout").rectTransform().SetSize(c.column);
        grid().ResizeCells();
        ExpectSize(SizeOf("AnswerLettersButtonsLayout"), c.column);
        ExpectSize(SizeOf("PicBoxSize"), c.pictures);
        ExpectSize(SizeOf("gridCore"), c.pictures);
        EXPECT_FLOAT_EQ(SizeOf("AnswerBoxForAnim").y, 243);
        ExpectSize(SizeOf("OptionLettersGroup"), c.letters);
        EXPECT_FLOAT_EQ(grid().HeightLettersGroupItem, c.line);
        EXPECT_FLOAT_EQ(SizeOf("GridLettersLine1").y, c.line);
        EXPECT_FLOAT_EQ(Object("GridLettersLine2").rectTransform().anchoredPosition.y, -c.line);
        EXPECT_FLOAT_EQ(Object("Buttons_New").rectTransform().anchoredPosition.y, -2 * c.line);
        for (int n = 1; n <= 12; ++n) {
            ExpectSize(SizeOf("LetterElement" + std::to_string(n)), c.tile);
        }
        ExpectSize(SizeOf("Buttons_New"), c.boosters);
        // With the same spacing and padding both ways, the box's 32 fewer units of height make
        // the cell as high as a row allows.
        ExpectSize(Object("gridCore").grid->cellSize, {c.cell, c.cell});
        ExpectSize(SizeOf("ExpandedPicBox"), {2 * c.cell + 32, 2 * c.cell + 32});
    }
}

// The win screen's pictures are 0.8 of the board's, in a card with the word under them; its
// picture area is as wide as the board's and its answer row as big as the board's.
TEST_F(BoardLayoutTest, WinScreenPicturesFollowTheBoardsCell) {
    LaunchPastTutorials(Options());
    Object("AnswerLettersButtonsLayout").rectTransform().SetSize({1080, 1500});
    grid().ResizeCells();
    const float d = 0.8f * 384;
    ExpectSize(Object("WinGridLayoutPics").grid->cellSize, {d, d});
    ExpectSize(SizeOf("WinExpandedPicBox"), {2 * d + 16, 2 * d * 1.17f - 48});
    EXPECT_FLOAT_EQ(SizeOf("WinGridLayoutPics").y, 2 * d);
    EXPECT_FLOAT_EQ(SizeOf("WinRightWord").y, (2 * d * 1.17f - 48) * 0.1f);
    ExpectSize(SizeOf("gridWinScreen"), {840, 2 * d * 1.17f - 48});
    ExpectSize(SizeOf("WinCaruselGroup"), SizeOf("AnswerBoxForAnim"));
    EXPECT_FLOAT_EQ(Object("WinExpandedPicBox").rectTransform().anchoredPosition.y, 0);
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(Object("WinPic" + n).image->sprite, "_LevelsImages/КОТ_" + n);
        EXPECT_EQ(Object("Pic" + n).image->sprite, "_LevelsImages/КОТ_" + n);
    }
}

struct GlowCase {
    int32_t level;
    Color glow;
};

// The glow behind the win screen's pictures: orange for a hard level, red for a very hard
// one, violet otherwise; a level in both lists is a hard one.
TEST_F(BoardLayoutTest, WinGlowTakesTheLevelsDifficulty) {
    constexpr Color kOrange{0.6745098f, 0.3254902f, 0.0862745f, 0.854902f};
    constexpr Color kRed{0.6745098f, 0.0862745f, 0.1725490f, 0.854902f};
    constexpr Color kViolet{0.4705882f, 0.0862745f, 0.6745098f, 0.854902f};
    const GlowCase cases[] = {{1, kViolet}, {16, kOrange}, {27, kRed}, {30, kOrange}};
    EngineOptions options = Options();
    options.fieldOverrides.emplace_back("WinScreenLogic.HardLevels", nlohmann::json{16, 30});
    options.fieldOverrides.emplace_back("WinScreenLogic.SuperHardLevels", nlohmann::json{27, 30});
    LaunchPastTutorials(std::move(options));
    for (const GlowCase& c : cases) {
        SCOPED_TRACE(c.level);
        keys::LevelNumberSaved.Set(prefs(), c.level);
        grid().ResizeCells();
        EXPECT_EQ(Object("WinScreenPicsEffectsshadow").particleEffect->startColor, c.glow);
    }
}

// The grid is sized at level start and again 0.1 s after its first frame, when the check of
// the letter-input tutorial ends.
TEST_F(BoardLayoutTest, GridIsSizedAgainAFifthOfASecondAfterItsFirstFrame) {
    LaunchPastTutorials(Options());
    const Vec2 atStart = SizeOf("PicBoxSize");
    EXPECT_GT(atStart.x, 0);
    Object("AnswerLettersButtonsLayout").rectTransform().SetSize({1080, 1500});
    Frames(4);  // 0.083 s of frames
    ExpectSize(SizeOf("PicBoxSize"), atStart);
    Frames(3);  // 0.133 s
    ExpectSize(SizeOf("PicBoxSize"), {840, 808});
}

struct ContinueCase {
    const char* label;
    void (*press)(LevelVariables&);
};

// Every way on from a hard level's win screen sizes the next level's board, so its win screen
// does not keep the hard level's glow.
TEST_F(BoardLayoutTest, NextLevelLosesTheWonLevelsGlow) {
    const ContinueCase cases[] = {
        {"yellow button", [](LevelVariables& l) { l.winScreen.YellowBtnWinScreenClick(); }},
        {"white button", [](LevelVariables& l) { l.winScreen.WhiteBtnWinScreenClick(); }},
        {"after an advert", [](LevelVariables& l) { l.winReward.RewardClosedUpdUI(); }},
    };
    levels_ = WriteLevels({"КОТ", "ДОМ"});
    for (const ContinueCase& c : cases) {
        SCOPED_TRACE(c.label);
        Close();
        std::filesystem::remove_all(root_ / "save");
        EngineOptions options = Options();
        options.fieldOverrides.emplace_back("WinScreenLogic.HardLevels", nlohmann::json{1});
        LaunchPastTutorials(std::move(options));
        for (int n = 1; n <= 3; ++n) {
            level().answer.OptionLetterClick(n);  // level 1 deals its word in order
        }
        ASSERT_TRUE(keys::IsLevelCompleted.IsTrue(prefs()));
        const Color hard = Object("WinScreenPicsEffectsshadow").particleEffect->startColor;
        c.press(level());
        Frames(300);
        ASSERT_EQ(keys::LevelNumberSaved.Get(prefs()), 2);
        EXPECT_NE(Object("WinScreenPicsEffectsshadow").particleEffect->startColor, hard);
    }
}

// Next to a locked booster button its tip: the reveal tip 16 board units right of the reveal
// button, the remove tip centred over the remove button with its bottom on the row's top.
TEST_F(BoardLayoutTest, LockTipsStandBesideAndAboveTheirButtons) {
    LaunchPastTutorials(Options());
    Frames(10);
    Object("ButtonRevealLockTip").SetActive(true);
    Object("ButtonRemoveLockTip").SetActive(true);
    ApplyLayout(engine_->scene());
    const float scale = Object("OptionLettersGroup").rectTransform().WorldScale().x;
    const Rect reveal = World("ButtonReveal");
    const Rect remove = World("ButtonRemove");
    const Rect revealTip = World("ButtonRevealLockTip");
    const Rect removeTip = World("ButtonRemoveLockTip");
    EXPECT_NEAR(revealTip.x - (reveal.x + reveal.width), 16 * scale, 0.01f);
    EXPECT_NEAR(removeTip.Center().x, remove.Center().x, 0.01f);
    EXPECT_NEAR(removeTip.y, remove.y + remove.height, 10 * scale);
}

struct StripCase {
    const char* label;
    Screen screen;
    int32_t banner;
    float strip;
    float winLift;
};

// The strip at the bottom: 50 dp up to a diagonal of 7 inches, 90 dp beyond, in layout units
// of the 2796-unit canvas plus a tenth; the win panel is lifted by 70 dp in pixels. A screen
// that cannot tell its density keeps no strip and lifts nothing.
TEST_F(BoardLayoutTest, BottomStripFollowsTheScreensSizeAndDensity) {
    const StripCase cases[] = {
        {"phone", {1080, 2400, 420}, 50, 168.196875f, 183.75f},
        {"tablet", {1620, 2160, 264}, 90, 211.4475f, 115.5f},
        {"exactly 7.0 inches", {1260, 1680, 300}, 50, 171.6294643f, 131.25f},
        {"just over 7 inches", {1260, 1681, 300}, 90, 308.749256f, 131.25f},
        {"density unknown", {1080, 2400, 0}, 90, 0, 0},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(BannerHeightFor(c.screen), c.banner);
        EXPECT_NEAR(BottomStripFor(c.screen, c.banner), c.strip, 1e-3f);
        EXPECT_FLOAT_EQ(WinPanelLiftFor(c.screen.dpi), c.winLift);

        EngineOptions options = Options();
        options.screen = c.screen;
        LaunchPastTutorials(std::move(options));
        EXPECT_NEAR(Object("SafeArea").rectTransform().offsetMin().y, c.strip, 1e-3f);
        EXPECT_FLOAT_EQ(Object("WinScreenPanel").rectTransform().offsetMin().y, c.winLift);
        EXPECT_FLOAT_EQ(RectTransform::RootSize().y, 2796);
        EXPECT_FLOAT_EQ(RectTransform::RootSize().x, 2796.0f * static_cast<float>(c.screen.width) /
                                                         static_cast<float>(c.screen.height));
    }
}

struct ScreenCase {
    const char* label;
    Screen screen;
};

// A is wholly above B, with no overlap.
void ExpectAbove(const Rect& a, const Rect& b, const char* what) {
    EXPECT_GE(a.y, b.y + b.height) << what;
}

// Inside the canvas, `side` units from its left and right edges, above the strip.
void ExpectOnScreen(const Rect& r, float side, float strip, const std::string& what) {
    const Vec2 canvas = RectTransform::RootSize();
    EXPECT_GE(r.x, side) << what;
    EXPECT_LE(r.x + r.width, canvas.x - side) << what;
    EXPECT_GE(r.y, strip - 0.01f) << what;
    EXPECT_LE(r.y + r.height, canvas.y) << what;
}

// From a small phone to a tablet the whole board shows, an eight-letter answer box with a
// margin, each part under the one before; the win screen of a very hard level shows its
// pictures, the word under them, the difficulty line apart from both, the answer and the
// buttons, one under the other.
TEST_F(BoardLayoutTest, WholeBoardAndWinScreenShowOnEveryScreen) {
    const ScreenCase cases[] = {
        {"small phone", {720, 1280, 320}},
        {"16:9 phone", {1080, 1920, 420}},
        {"the scene's phone", {1290, 2796, 460}},
        {"20:9 phone", {1080, 2400, 420}},
        {"21:9 phone", {1080, 2520, 400}},
        {"dense 16:9 phone", {1440, 2560, 640}},
        {"tablet", {1620, 2160, 264}},
        {"large tablet", {2048, 2732, 264}},
    };
    levels_ = WriteLevels({"КРОКОДИЛ"});
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.label);
        Close();
        std::filesystem::remove_all(root_ / "save");
        EngineOptions options = Options();
        options.screen = c.screen;
        options.fieldOverrides.emplace_back("WinScreenLogic.SuperHardLevels", nlohmann::json{1});
        LaunchPastTutorials(std::move(options));
        Frames(12);
        ApplyLayout(engine_->scene());
        const float strip = Object("SafeArea").rectTransform().offsetMin().y;

        ExpectOnScreen(World("AnswerGridPosition"), 20, strip, "answer box");
        std::vector<std::string> parts = {"PicBoxSize",       "ButtonReveal", "ButtonRemove",
                                          "ButtonAskFriends", "LevelNumUI",   "CoinCounter"};
        for (int n = 1; n <= 12; ++n) {
            parts.push_back("LetterElement" + std::to_string(n));
        }
        for (int k = 1; k <= 8; ++k) {
            parts.push_back("ObjAnswerLetter" + std::to_string(k));
        }
        for (const std::string& part : parts) {
            ExpectOnScreen(World(part), 0, strip, part);
        }
        ExpectAbove(World("Header_"), World("PicBoxSize"), "header, pictures");
        ExpectAbove(World("PicBoxSize"), World("AnswerGridPosition"), "pictures, answer");
        ExpectAbove(World("AnswerGridPosition"), World("LetterElement1"), "answer, letters");
        ExpectAbove(World("LetterElement1"), World("LetterElement7"), "two lines");
        ExpectAbove(World("LetterElement7"), World("ButtonReveal"), "letters, boosters");

        for (int n = 1; n <= 8; ++n) {
            level().reveal.RevealBoosterClicked();
        }
        ASSERT_TRUE(keys::IsLevelCompleted.IsTrue(prefs()));
        Frames(90);
        ApplyLayout(engine_->scene());
        const float lift = Object("WinScreenPanel").rectTransform().offsetMin().y;
        ExpectOnScreen(World("WinAnswerGridPosition"), 20, lift, "win answer box");
        for (const char* part : {"WinExpandedPicBox", "WinCongratsHardLevel", "WinButtonBoxAnim",
                                 "WinButtonNoReward"}) {
            ExpectOnScreen(World(part), 0, lift, part);
        }
        const Rect card = World("WinExpandedPicBox");
        const Rect word = World("WinRightWord");
        EXPECT_TRUE(Object("WinCongratsHardLevel").ActiveInHierarchy());
        EXPECT_GE(word.y, card.y);
        ExpectAbove(World("WinGridLayoutPics"), word, "pictures, word");
        ExpectAbove(World("WinCongratsImageBox"), card, "congratulation, pictures");
        ExpectAbove(card, World("WinCongratsHardLevel"), "pictures, difficulty line");
        ExpectAbove(World("WinCongratsHardLevel"), World("WinAnswerGridPosition"),
                    "difficulty line, answer");
        for (int i = 1; i <= 11; ++i) {
            const Rect coin = World("WinAnimCoin" + std::to_string(i));
            ExpectAbove(World("WinAnswerGridPosition"), coin, "answer, coins");
            ExpectAbove(coin, World("WinButtonBoxAnim"), "coins, buttons");
        }
        for (int i = 1; i <= 4; ++i) {
            const Rect pic = World("WinPic" + std::to_string(i));
            EXPECT_GE(pic.x, card.x);
            EXPECT_LE(pic.x + pic.width, card.x + card.width + 0.01f);
        }
    }
}

// Picture 3 zoomed and closed: the zoomed view shows it, both reports name it, and the number
// stays after the close. Before any zoom the number is 0.
TEST_F(BoardLayoutTest, ZoomedPictureOpensAndClosesAndReportsItsNumber) {
    LaunchPastTutorials(Options());
    Frames(1);  // analytics ready: reports go out as they are made
    PicsTap& zoom = *engine_->scene().FindComponent<PicsTap>();
    EXPECT_EQ(zoom.TappedPicNum, 0);
    engine_->scene().FindComponent<EventsAnalytics>()->Event_picture_zoom_out();
    EXPECT_EQ(Param(LastParams("picture_zoom_out"), "picture_number"), "0");

    ApplyLayout(engine_->scene());
    EXPECT_EQ(engine_->Tap(World("Pic3").Center()), &Object("Pic3"));
    EXPECT_TRUE(Object("ExpandedPicBox").ActiveSelf());
    EXPECT_EQ(Object("ExpendedPic").image->sprite, "_LevelsImages/КОТ_3");
    EXPECT_EQ(zoom.TappedPicNum, 3);
    EXPECT_EQ(Param(LastParams("picture_zoom_in"), "picture_number"), "3");
    EXPECT_EQ(Param(LastParams("picture_zoom_in"), "word_correct_meaning"), "КОТ");

    // The view lies over the four pictures; a tap on it closes it.
    ApplyLayout(engine_->scene());
    EXPECT_EQ(engine_->Tap(World("Pic1").Center()), &Object("ExpandedPicBox"));
    EXPECT_FALSE(Object("ExpandedPicBox").ActiveSelf());
    EXPECT_EQ(zoom.TappedPicNum, 3);
    EXPECT_EQ(Param(LastParams("picture_zoom_out"), "picture_number"), "3");
    size_t clicks = 0;
    for (const Effect& e : engine_->effects().Recorded()) {
        clicks += e.kind == "sound" && e.fields.value("op", "") == "Play_OdinaryClick" ? 1 : 0;
    }
    EXPECT_EQ(clicks, 2u);

    // A picture zoomed while the view is open takes its place.
    zoom.Pic3Tapped();
    zoom.Pic1Tapped();
    EXPECT_EQ(Object("ExpendedPic").image->sprite, "_LevelsImages/КОТ_1");
    EXPECT_EQ(zoom.TappedPicNum, 1);
}

}  // namespace
}  // namespace lumika::testing
