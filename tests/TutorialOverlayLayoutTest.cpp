// The tutorial overlay's sizing on the shipped scene: a column rectangle and the board's
// picture cell in, the sizes of the overlay's copy of the board out, by the board's own rules.
#include <string>

#include "GameFixture.h"
#include "game/tutorials/TutorialOverlayLayout.h"
#include "platform/scene/Scene.h"

namespace lumika::testing {
namespace {

class TutorialOverlayLayoutTest : public GameFixture {
protected:
    void SetUp() override {
        Boot(Options());
        SceneBinder binder(engine_->scene());
        layout_.Bind(binder);
        ASSERT_TRUE(binder.Missing().empty()) << binder.Missing().front();
        // Shown, so its rows are laid out as when a tutorial is up.
        for (const char* shown :
             {"Tutorials", "TutorGridLettersLine1", "TutorGridLettersLine2", "TutorButtons"}) {
            Object(shown).SetActive(true);
        }
    }
    void Resize(Vec2 column, BoardCell boardCell = kBoardCell) {
        Object("AnswerLettersButtonsLayoutTutor").rectTransform().SetSize(column);
        layout_.ResizeCells(engine_->scene(), prefs(), boardCell, 2, 2);
    }
    Vec2 Size(const std::string& name) { return Object(name).rectTransform().sizeDelta; }
    Rect World(const std::string& name) { return Object(name).rectTransform().WorldRect(); }

    // The board's cell of the worked example: a picture box of 840 × 808 with the grid's 20
    // units of spacing and 10 of padding each side gives cells of 400 wide and 384 high.
    static constexpr BoardCell kBoardCell{400, 384};

    TutorialOverlayLayout layout_;
};

void ExpectSize(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

TEST_F(TutorialOverlayLayoutTest, ColumnSizesTheCopyAsTheBoardIsSized) {
    struct Case {
        const char* label;
        Vec2 column;
        Vec2 pictures;
        float zoom;  // side of the zoom box: 2 × the board's cell width or height + 32
        Vec2 letters;
        float line;
        Vec2 tile;
        Vec2 buttons;
        float cell;  // the overlay's own picture cell
    };
    const Case cases[] = {
        {"the worked example, 1080 × 1500",
         {1080, 1500},
         {840, 808},
         832,
         {808, 435},
         130.5f,
         {115.68f, 120.5f},
         {823, 117.45f},
         384},
        {"narrow and tall: the pictures as wide as the column, the zoom by the cell's height",
         {800, 1600},
         {800, 768},
         800,
         {768, 464},
         139.2f,
         {124.032f, 129.2f},
         {875.2f, 125.28f},
         364},
        {"very tall: the letter lines stop at 204",
         {1600, 2400},
         {1344, 1312},
         832,
         {1312, 696},
         204,
         {186.24f, 194},
         {1264, 183.6f},
         636},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Resize(c.column);
        ExpectSize(Size("TutorPicsBoxNew"), c.pictures);
        ExpectSize(Size("gridTutor"), c.pictures);
        ExpectSize(Object("gridTutor").grid->cellSize, {c.cell, c.cell});
        ExpectSize(Size("TutorExpandedPicBox"), {c.zoom, c.zoom});
        EXPECT_EQ(Size("TutorAnswerBoxGroup").y, 243);
        ExpectSize(Size("TutorOptionLettersGroup"), c.letters);
        EXPECT_NEAR(layout_.HeightLettersGroupItemTutor, c.line, 1e-3);
        EXPECT_NEAR(Size("TutorGridLettersLine1").y, c.line, 1e-3);
        EXPECT_NEAR(Size("TutorGridLettersLine2").y, c.line, 1e-3);
        EXPECT_NEAR(Object("TutorGridLettersLine2").rectTransform().anchoredPosition.y, -c.line,
                    1e-3);
        EXPECT_NEAR(Object("TutorButtons").rectTransform().anchoredPosition.y, -2 * c.line, 1e-3);
        ExpectSize(Size("TutorButtons"), c.buttons);
        for (int n = 1; n <= 12; ++n) {
            ExpectSize(Size("TutorLetterElement" + std::to_string(n)), c.tile);
        }
    }
}

// The pointer lies on the first tile; the tips stand on the pictures' bottom edge, all four in
// one place; the booster row's highlight covers the row.
TEST_F(TutorialOverlayLayoutTest, PointerAndTipsFollowWhatTheyPointAt) {
    Resize({1080, 1500});
    const Rect tile = World("TutorLetterElement1");
    const Rect pointer = World("TutorInputElements");
    EXPECT_NEAR(pointer.x, tile.x, 1e-2);
    EXPECT_NEAR(pointer.y, tile.y, 1e-2);
    ExpectSize(Size("TutorInputElements"), Size("TutorLetterElement1"));

    const Rect pictures = World("TutorPicsBoxNew");
    const Rect tip = World("TutorTipInput");
    // 64 of the overlay's own units: the board, and the overlay with it, may be scaled down.
    EXPECT_NEAR(Size("TutorTipInput").x, Size("TutorPicsBoxNew").x - 64, 1e-2);
    EXPECT_NEAR(tip.y, pictures.y, 1e-2);
    EXPECT_NEAR(tip.x + tip.width / 2, pictures.x + pictures.width / 2, 1e-2);
    for (const char* other : {"TutorTipReveal", "TutorTipRemoveLetter", "TutorTipRemoveBooster"}) {
        const Rect r = World(other);
        EXPECT_NEAR(r.x, tip.x, 1e-2) << other;
        EXPECT_NEAR(r.y, tip.y, 1e-2) << other;
        EXPECT_NEAR(r.width, tip.width, 1e-2) << other;
    }
    const Rect row = World("TutorButtons2");
    const Rect highlight = World("TutorRevealRemoveBoosterElements");
    EXPECT_NEAR(highlight.x, row.x, 1e-2);
    EXPECT_NEAR(highlight.y, row.y, 1e-2);
    EXPECT_NEAR(highlight.width, row.width, 1e-2);
}

// Only the copy of the booster being taught is seen; the others stay enabled, transparent.
TEST_F(TutorialOverlayLayoutTest, OnlyTheTaughtBoostersCopyIsOpaque) {
    struct Case {
        int32_t level;
        const char* reveal;  // "IsTutorRevealCompleted"
        const char* remove;  // "IsTutorRemoveBoosterCompleted"
        float revealAlpha;
        float removeAlpha;
    };
    const Case cases[] = {
        {4, "false", "false", 1, 0}, {4, "true", "false", 0, 0},  {9, "true", "false", 0, 1},
        {9, "true", "true", 0, 0},   {9, "false", "false", 0, 1}, {5, "false", "false", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.reveal + " " + c.remove);
        prefs().SetInt("LevelNumberSaved", c.level);
        prefs().SetString("IsTutorRevealCompleted", c.reveal);
        prefs().SetString("IsTutorRemoveBoosterCompleted", c.remove);
        Object("TutorButtonRemove_New").image->enabled = false;  // as the reveal tutorial leaves it
        Resize({1080, 1500});
        const Image& reveal = *Object("TutorButtonReveal_New").image;
        const Image& remove = *Object("TutorButtonRemove_New").image;
        const Image& ask = *Object("TutorButtonAskFriends").image;
        EXPECT_TRUE(reveal.enabled && remove.enabled && ask.enabled);
        EXPECT_EQ(reveal.color, (Color{1, 1, 1, c.revealAlpha}));
        EXPECT_EQ(remove.color, (Color{1, 1, 1, c.removeAlpha}));
        EXPECT_EQ(ask.color, (Color{1, 1, 1, 0}));
    }
}

}  // namespace
}  // namespace lumika::testing
