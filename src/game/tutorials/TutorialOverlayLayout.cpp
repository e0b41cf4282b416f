/*
 * Computes sizes and places for the overlay's elements from the height and width of one column.
 * ResizeCells runs the steps in a set order, because the later ones read what the earlier ones
 * wrote: the letters and the picture grid both start from the picture box's new size, and the
 * pointer and tips need world positions that are right only once the layout has been applied. The
 * scene elements themselves carry the results from step to step. Bind has to run first, since the
 * steps use its pointers without testing them.
 */
#include "game/tutorials/TutorialOverlayLayout.h"

#include <algorithm>

#include "platform/Prefs.h"
#include "platform/scene/Layout.h"
#include "platform/scene/Scene.h"

namespace lumika {

namespace {

// The board's proportions: pictures 56 % of the column, letters 29 %, a fixed answer box.
constexpr float kPicturesShare = 0.56f;
constexpr float kLettersShare = 0.29f;
constexpr float kPicturesShortfall = 32;  // the picture box is this much less high than wide
constexpr float kAnswerBoxHeight = 243;
// Takes effect once the column is about 2345 high: 0.29 * 2345 * 0.9 / 3 is about 204.
constexpr float kLineHeightLimit = 204;
constexpr float kTipMargin = 64;

// Both colours are white and differ only in alpha, so switching between them never tints the
// image.
constexpr Color kOpaque{1, 1, 1, 1};
constexpr Color kClear{1, 1, 1, 0};

void SetSizeY(GameObject& element, float height) {
    element.rectTransform().sizeDelta.y = height;
}

}  // namespace

// Looks the elements up by scene name. gridTutor is asked for together with its grid part, which
// SizeGrid dereferences.
void TutorialOverlayLayout::Bind(SceneBinder& b) {
    AnswerLettersButtonsLayoutTutor = b.Object("AnswerLettersButtonsLayoutTutor");
    TutorPicsBoxNew = b.Object("TutorPicsBoxNew");
    gridTutor = b.ObjectWith("gridTutor", &GameObject::grid, "grid");
    TutorExpandedPicBox = b.Object("TutorExpandedPicBox");
    TutorAnswerBoxGroup = b.Object("TutorAnswerBoxGroup");
    TutorOptionLettersGroup = b.Object("TutorOptionLettersGroup");
    TutorGridLettersLine1 = b.Object("TutorGridLettersLine1");
    TutorGridLettersLine2 = b.Object("TutorGridLettersLine2");
    TutorLetterElements = b.Series<keys::kOptionSlots>("TutorLetterElement");
    TutorButtons = b.Object("TutorButtons");
    TutorInputElements = b.Object("TutorInputElements");
    TutorTipInput = b.Object("TutorTipInput");
    // PlacePointerAndTips gives these three the same size and place as the input tip, so their
    // order here does not affect the layout.
    OtherTips = {b.Object("TutorTipReveal"), b.Object("TutorTipRemoveLetter"),
                 b.Object("TutorTipRemoveBooster")};
    TutorButtonReveal_New = b.ImageOf("TutorButtonReveal_New");
    TutorButtonRemove_New = b.ImageOf("TutorButtonRemove_New");
    TutorButtonAskFriends = b.ImageOf("TutorButtonAskFriends");
    TutorButtons2 = b.Object("TutorButtons2");
    TutorRevealRemoveBoosterElements = b.Object("TutorRevealRemoveBoosterElements");
}

void TutorialOverlayLayout::ResizeCells(const Scene& scene, const Prefs& prefs, BoardCell boardCell,
                                        int columns, int rows) {
    // The column is measured once, before the changes below, and its height serves the pictures
    // and the letters alike.
    const Rect column = AnswerLettersButtonsLayoutTutor->rectTransform().rect();
    const float zoomCell = SizePictures(column.width, column.height, boardCell);
    // Square, with room for two board cells and 32 more: a cell of 400 gives 832.
    TutorExpandedPicBox->rectTransform().sizeDelta = {2 * zoomCell + 32, 2 * zoomCell + 32};
    SetSizeY(*TutorAnswerBoxGroup, kAnswerBoxHeight);
    // Must follow SizePictures, whose box height becomes the width of the letters group.
    SizeLetters(column.height);
    SizeGrid(columns, rows);
    // The pointer and the tips go where the tiles and the pictures now are.
    ApplyLayout(scene);
    PlacePointerAndTips();
    ColourBoosterCopies(prefs);
    // Only size and anchored position are copied, so the highlight covers the row just as long as
    // both elements have matching parents, anchors, pivots and scales.
    RectTransform& highlight = TutorRevealRemoveBoosterElements->rectTransform();
    highlight.sizeDelta = TutorButtons2->rectTransform().sizeDelta;
    highlight.anchoredPosition = TutorButtons2->rectTransform().anchoredPosition;
}

float TutorialOverlayLayout::SizePictures(float columnWidth, float columnHeight,
                                          BoardCell boardCell) {
    // The height sets the side unless the column is too narrow. A column of 1000 by 1600 gives a
    // side of 896 and a box of 896 by 864; one of 800 by 1600 is too narrow for 896, so the box
    // becomes 800 by 768. The two cases also return different fields of the board's cell.
    const float side = kPicturesShare * columnHeight;
    RectTransform& box = TutorPicsBoxNew->rectTransform();
    if (side > columnWidth) {
        box.sizeDelta = {columnWidth, columnWidth - kPicturesShortfall};
        return boardCell.ch;
    }
    box.sizeDelta = {side, side - kPicturesShortfall};
    return boardCell.cw;
}

void TutorialOverlayLayout::SizeLetters(float columnHeight) {
    RectTransform& group = TutorOptionLettersGroup->rectTransform();
    // The group is as wide as the picture box is high. In a column 1600 high, with a picture box
    // of 896 by 864, it becomes 864 wide and 464 high.
    group.sizeDelta = {TutorPicsBoxNew->rectTransform().sizeDelta.y, kLettersShare * columnHeight};
    // Two letter lines and the booster row share nine tenths of the group's height. A group 464
    // high gives lines of 139.2; the limit stops further growth in tall columns.
    const float line = std::min(group.sizeDelta.y * 0.9f / 3, kLineHeightLimit);
    HeightLettersGroupItemTutor = line;
    RectTransform& line1 = TutorGridLettersLine1->rectTransform();
    RectTransform& line2 = TutorGridLettersLine2->rectTransform();
    RectTransform& buttons = TutorButtons->rectTransform();
    // The second line takes its x from the first and sits one line height lower. The booster row
    // sits two line heights down and keeps its own x.
    line2.anchoredPosition = {line1.anchoredPosition.x, -line};
    buttons.anchoredPosition.y = -2 * line;
    SetSizeY(*TutorGridLettersLine1, line);
    SetSizeY(*TutorGridLettersLine2, line);
    // Wide enough for six tiles' heights plus 100: with a line of 139.2 the row is 875.2 wide and
    // about 125.3 high.
    buttons.sizeDelta = {(line - 10) * 6 + 100, 0.9f * line};
    for (GameObject* tile : TutorLetterElements) {
        // Tiles are 10 less high than their line and slightly narrower than high.
        tile->rectTransform().sizeDelta = {(line - 10) * 0.96f, line - 10};
    }
}

// Finds the largest square cell that lets all columns and rows fit between the paddings and
// spacings. Both counts must be at least 1, since they are divisors. For 2 by 2 cells in a box of
// 896 by 864, with spacing 16 and padding 8 on each side, the width allows 432 and the height 416,
// so the cells are 416.
void TutorialOverlayLayout::SizeGrid(int columns, int rows) {
    const Vec2 size = TutorPicsBoxNew->rectTransform().sizeDelta;
    gridTutor->rectTransform().sizeDelta = size;
    GridLayoutGroup& grid = *gridTutor->grid;
    const Rect box = TutorPicsBoxNew->rectTransform().rect();
    const Padding& pad = grid.padding;
    const float cellWidth = (box.width - (grid.spacing.x * static_cast<float>(columns - 1) +
                                          static_cast<float>(pad.left + pad.right))) /
                            static_cast<float>(columns);
    const float cellHeight = (box.height - (grid.spacing.y * static_cast<float>(rows - 1) +
                                            static_cast<float>(pad.top + pad.bottom))) /
                             static_cast<float>(rows);
    const float cell = cellHeight < cellWidth ? cellHeight : cellWidth;
    grid.cellSize = {cell, cell};
}

void TutorialOverlayLayout::PlacePointerAndTips() {
    // The first tile stands for the rest, as SizeLetters gives them one size. Pivot and anchors
    // are copied before the position, because a world position is that of the pivot: with another
    // pivot the pointer would sit beside the tile.
    const RectTransform& tile = TutorLetterElements[0]->rectTransform();
    RectTransform& pointer = TutorInputElements->rectTransform();
    pointer.sizeDelta = tile.sizeDelta;
    pointer.anchorMin = tile.anchorMin;
    pointer.anchorMax = tile.anchorMax;
    pointer.pivot = tile.pivot;
    pointer.SetWorldPosition(tile.WorldPosition());

    // The input tip stands on the bottom edge of the picture box, as wide as it less a margin.
    const RectTransform& pictures = TutorPicsBoxNew->rectTransform();
    RectTransform& tip = TutorTipInput->rectTransform();
    tip.sizeDelta.x = pictures.sizeDelta.x - kTipMargin;
    tip.anchorMin = pictures.anchorMin;
    tip.anchorMax = pictures.anchorMax;
    tip.pivot = pictures.pivot;
    // Half of the way to the edge is the pivot's share: a box at world y 500, 864 high, with scale
    // 1 and pivot 0.5, has its bottom at 68. A tip 200 high with the same pivot then goes to 168,
    // which puts its own bottom at 68 too.
    const float bottom = pictures.WorldPosition().y -
                         pictures.sizeDelta.y * pictures.WorldScale().y * pictures.pivot.y;
    const float y = bottom + tip.sizeDelta.y * tip.WorldScale().y * tip.pivot.y;
    tip.SetWorldPosition({tip.WorldPosition().x, y});
    // With anchor and pivot both at the middle of the width, an x of 0 centres the tip on its
    // parent.
    tip.anchorMin = {0.5f, 1};
    tip.anchorMax = {0.5f, 1};
    tip.pivot = {0.5f, 1};
    tip.anchoredPosition.x = 0;
    // The other tips share the input tip's parent, so its anchored place is theirs too.
    for (GameObject* other : OtherTips) {
        RectTransform& o = other->rectTransform();
        o.sizeDelta = tip.sizeDelta;
        o.anchorMin = tip.anchorMin;
        o.anchorMax = tip.anchorMax;
        o.pivot = tip.pivot;
        o.anchoredPosition = tip.anchoredPosition;
    }
}

void TutorialOverlayLayout::ColourBoosterCopies(const Prefs& prefs) {
    // Level and progress come from the saved keys on each call, so a finished tutorial's button
    // turns transparent at the next call. The two levels differ, so at most one button is opaque.
    const int32_t level = keys::LevelNumberSaved.Get(prefs);
    const bool teachingRemove = level == 9 && keys::IsTutorRemoveBoosterCompleted.IsFalse(prefs);
    const bool teachingReveal = level == 4 && keys::IsTutorRevealCompleted.IsFalse(prefs);
    // The images stay enabled and alpha alone decides what is seen.
    TutorButtonRemove_New->enabled = true;
    TutorButtonReveal_New->enabled = true;
    TutorButtonRemove_New->color = teachingRemove ? kOpaque : kClear;
    TutorButtonReveal_New->color = teachingReveal ? kOpaque : kClear;
    TutorButtonAskFriends->enabled = true;
    TutorButtonAskFriends->color = kClear;
}

}  // namespace lumika
