#include "game/board/DynamicGrid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/board/BoardFollower.h"
#include "game/levels/LevelPictures.h"
#include "platform/Engine.h"
#include "platform/scene/Layout.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

// The glow behind the win screen's pictures, by the level's difficulty; a level in both lists
// is a hard one.
constexpr Color kHardGlow{0.6745098f, 0.3254902f, 0.0862745f, 0.854902f};
constexpr Color kSuperHardGlow{0.6745098f, 0.0862745f, 0.1725490f, 0.854902f};
constexpr Color kNormalGlow{0.4705882f, 0.0862745f, 0.6745098f, 0.854902f};

// The answer box is as high on every screen; the letter lines stop growing at this height.
constexpr float kAnswerBoxHeight = 243;
constexpr float kMaxLineHeight = 204;

Vec2 SizeOf(const GameObject* object) {
    const Rect r = object->rectTransform().rect();
    return {r.width, r.height};
}

// A column too small for the board would give negative sizes, which would turn the grids
// inside out; it gets empty ones instead.
void SetSize(GameObject* object, Vec2 size) {
    object->rectTransform().SetSize({std::max(0.0f, size.x), std::max(0.0f, size.y)});
}

bool Contains(const std::vector<int32_t>* levels, int32_t level) {
    return levels != nullptr && std::find(levels->begin(), levels->end(), level) != levels->end();
}

}  // namespace

PictureCell PictureCellOf(Vec2 box, const GridLayoutGroup& grid, int columns, int rows) {
    const Padding& pad = grid.padding;
    PictureCell cell;
    cell.cw = (box.x - (grid.spacing.x * static_cast<float>(columns - 1) +
                        static_cast<float>(pad.left + pad.right))) /
              static_cast<float>(columns);
    cell.ch = (box.y - (grid.spacing.y * static_cast<float>(rows - 1) +
                        static_cast<float>(pad.top + pad.bottom))) /
              static_cast<float>(rows);
    cell.c = cell.ch < cell.cw ? cell.ch : cell.cw;
    return cell;
}

ComponentType DynamicGrid::Describe() {
    return ComponentTypeBuilder<DynamicGrid>("DynamicGrid")
        .Operation("ResizeCells", &DynamicGrid::ResizeCells)
        .Field("columns", &DynamicGrid::columns)
        .Field("rows", &DynamicGrid::rows)
        .ReadOnlyField("HeightLettersGroupItem",
                       [](const DynamicGrid& g) { return g.HeightLettersGroupItem; })
        .Build();
}

void DynamicGrid::Bind(SceneBinder& b) {
    const auto grid = [&b](std::string_view name) {
        return b.ObjectWith(name, &GameObject::grid, "grid");
    };
    AnswerLettersButtonsLayout = b.Object("AnswerLettersButtonsLayout");
    PicBoxSize = b.Object("PicBoxSize");
    gridCore = grid("gridCore");
    ExpandedPicBox = b.Object("ExpandedPicBox");
    AnswerBoxForAnim = b.Object("AnswerBoxForAnim");
    OptionLettersGroup = b.Object("OptionLettersGroup");
    GridLettersLine1 = b.Object("GridLettersLine1");
    GridLettersLine2 = b.Object("GridLettersLine2");
    LetterElements = b.Series<12>("LetterElement");
    Buttons_New = b.Object("Buttons_New");
    ButtonReveal = b.Object("ButtonReveal");
    ButtonRevealLockTip = b.Object("ButtonRevealLockTip");
    ButtonRemoveLockTip = b.Object("ButtonRemoveLockTip");
    gridWinScreen = b.Object("gridWinScreen");
    WinGridLayoutPics = grid("WinGridLayoutPics");
    WinExpandedPicBox = b.Object("WinExpandedPicBox");
    WinRightWord = b.Object("WinRightWord");
    WinCaruselGroup = b.Object("WinCaruselGroup");
    WinScreenPicsEffectsshadow =
        b.ObjectWith("WinScreenPicsEffectsshadow", &GameObject::particleEffect, "particles");
    for (size_t i = 0; i < Pics.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        Pics[i] = b.ObjectWith("Pic" + n, &GameObject::image, "image");
        WinPics[i] = b.ObjectWith("WinPic" + n, &GameObject::image, "image");
    }
    if (columns < 1) {
        b.Problem("columns", "the picture grids need at least one column");
    }
    if (rows < 1) {
        b.Problem("rows", "the picture grids need at least one row");
    }
}

void DynamicGrid::ResizeCells() {
    // Fitted and grouped elements are placed once a frame; the sizes below follow from rects,
    // so they are placed now, as a forced layout rebuild would.
    ApplyLayout(engine().scene());
    const PictureCell cell = SizeBoard();
    SizeWinPictures(cell.c);
    // The tutorial overlay repeats the board: it is sized after the board, from the board's
    // picture cell.
    if (follower_ != nullptr) {
        follower_->FollowBoard({cell.cw, cell.ch}, columns, rows);
    }
    PlaceLockTips();
    SizeWinScreen();
    ColourWinGlow();
    LoadPictures();
}

PictureCell DynamicGrid::SizeBoard() {
    const Vec2 column = SizeOf(AnswerLettersButtonsLayout);
    const float m = std::min(0.56f * column.y, column.x);
    SetSize(PicBoxSize, {m, m - 32});
    SetSize(AnswerBoxForAnim, {SizeOf(AnswerBoxForAnim).x, kAnswerBoxHeight});
    SetSize(OptionLettersGroup, {SizeOf(PicBoxSize).y, 0.29f * column.y});

    const float h = std::min(SizeOf(OptionLettersGroup).y * 0.9f / 3, kMaxLineHeight);
    HeightLettersGroupItem = h;
    GridLettersLine2->rectTransform().anchoredPosition.y = -h;
    Buttons_New->rectTransform().anchoredPosition.y = -2 * h;
    for (GameObject* line : {GridLettersLine1, GridLettersLine2}) {
        SetSize(line, {SizeOf(line).x, h});
    }
    SetSize(Buttons_New, {(h - 10) * 6 + 100, 0.9f * h});
    for (GameObject* tile : LetterElements) {
        SetSize(tile, {(h - 10) * 0.96f, h - 10});
    }

    SetSize(gridCore, SizeOf(PicBoxSize));
    const PictureCell cell = PictureCellOf(SizeOf(PicBoxSize), *gridCore->grid, columns, rows);
    gridCore->grid->cellSize = {cell.c, cell.c};
    SetSize(ExpandedPicBox, {2 * cell.c + 32, 2 * cell.c + 32});
    return cell;
}

void DynamicGrid::SizeWinPictures(float c) {
    const float d = 0.8f * c;
    WinGridLayoutPics->grid->cellSize = {d, d};
    SetSize(WinExpandedPicBox, {2 * d + 16, 2 * d * 1.17f - 48});
    SetSize(WinRightWord, {SizeOf(WinRightWord).x, SizeOf(WinExpandedPicBox).y * 0.1f});
}

// Next to the booster buttons, in the option letters area: the reveal tip beside the reveal
// button, the remove tip over the remove button.
void DynamicGrid::PlaceLockTips() {
    // The booster row shares its new width out among its buttons.
    ApplyLayout(engine().scene());
    const Vec2 reveal = SizeOf(ButtonReveal);
    const Vec2 row = SizeOf(Buttons_New);
    const float rowLeft = (SizeOf(OptionLettersGroup).x - row.x) * 0.5f;
    const float lines = SizeOf(GridLettersLine1).y + SizeOf(GridLettersLine2).y;
    const Vec2 revealTip = SizeOf(ButtonRevealLockTip);
    ButtonRevealLockTip->rectTransform().anchoredPosition = {
        reveal.x + 16 + rowLeft, -(lines + 16) - std::abs(revealTip.y - reveal.y)};
    const Vec2 removeTip = SizeOf(ButtonRemoveLockTip);
    ButtonRemoveLockTip->rectTransform().anchoredPosition = {
        reveal.x * 1.5f + 26 + rowLeft - (removeTip.x - reveal.x) * 0.5f - reveal.x * 0.5f,
        row.y - lines - 10};
}

void DynamicGrid::SizeWinScreen() {
    SetSize(gridWinScreen, SizeOf(gridCore));
    SetSize(WinCaruselGroup, SizeOf(AnswerBoxForAnim));
    WinExpandedPicBox->rectTransform().anchoredPosition.y = 0;
    WinGridLayoutPics->rectTransform().anchoredPosition.y = 0;
    SetSize(WinGridLayoutPics,
            {SizeOf(WinGridLayoutPics).x, 2 * WinGridLayoutPics->grid->cellSize.x});
    SetSize(gridWinScreen, {SizeOf(gridWinScreen).x, SizeOf(WinExpandedPicBox).y});
}

void DynamicGrid::ColourWinGlow() {
    const int32_t level = keys::LevelNumberSaved.Get(engine().prefs());
    const bool hard = Contains(hardLevels_, level);
    const bool superHard = Contains(superHardLevels_, level);
    WinScreenPicsEffectsshadow->particleEffect->startColor = hard        ? kHardGlow
                                                             : superHard ? kSuperHardGlow
                                                                         : kNormalGlow;
}

// The level's four pictures, on the board and on the win screen.
void DynamicGrid::LoadPictures() {
    const std::string word = keys::RightWord.Get(engine().prefs());
    for (size_t i = 0; i < Pics.size(); ++i) {
        const std::string sprite =
            LevelPictureSprite(engine().resources(), word, static_cast<int>(i) + 1);
        Pics[i]->image->sprite = sprite;
        WinPics[i]->image->sprite = sprite;
    }
}

}  // namespace lumika
