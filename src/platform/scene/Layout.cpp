/*
 * Computes positions and sizes for fitted elements and layout groups by writing to their rect
 * transforms. ApplyLayout goes through the scene's objects; each group measures its active
 * children as one block, shares out the free space by alignment and places every child through
 * PlaceTopLeft. Sizes flow downwards: a group reads its own rect, so whatever sets that rect has
 * to run before it.
 */
#include "platform/scene/Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/Scene.h"

namespace lumika {

namespace {

// Horizontal and vertical share of the free space that goes before the block (0, 0.5 or 1).
Vec2 AlignmentFractions(Alignment a) {
    // MiddleRight is 5: column 5 % 3 = 2 and row 5 / 3 = 1 give {1, 0.5}, all free width on the
    // left and half the free height above.
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) / 2.0f, static_cast<float>(i / 3) / 2.0f};
}

std::vector<GameObject*> ActiveChildren(const GameObject& parent) {
    std::vector<GameObject*> out;
    for (GameObject* child : parent.Children()) {
        if (child->ActiveSelf()) {
            out.push_back(child);
        }
    }
    return out;
}

// Puts a child with its top-left corner at (left, top) measured from the parent's top-left.
void PlaceTopLeft(GameObject& child, float left, float top, Vec2 size) {
    RectTransform& rt = child.rectTransform();
    rt.anchorMin = {0, 1};
    rt.anchorMax = {0, 1};
    rt.sizeDelta = size;
    // Offsets lead to the pivot and y grows upwards, hence the minus. A 100 x 40 child with a
    // centred pivot at left 10, top 20 gets (60, -40).
    rt.anchoredPosition = {left + rt.pivot.x * size.x, -(top + (1 - rt.pivot.y) * size.y)};
}

void LayOutGrid(GameObject& object, const GridLayoutGroup& grid) {
    const std::vector<GameObject*> children = ActiveChildren(object);
    if (children.empty()) {
        return;
    }
    const Rect r = object.rectTransform().rect();
    const Padding& pad = grid.padding;
    const float availW = r.width - static_cast<float>(pad.left + pad.right);
    const float availH = r.height - static_cast<float>(pad.top + pad.bottom);
    const int count = static_cast<int>(children.size());
    int columns = grid.constraintCount;
    if (columns <= 0) {
        // n cells have n - 1 gaps, so one spacing is added to the width before dividing: 320 wide
        // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps an exact
        // fit from rounding down to one column fewer, and max keeps at least one column in a
        // narrow parent.
        columns = std::max(1, static_cast<int>(std::floor((availW + grid.spacing.x + 0.001f) /
                                                          (grid.cellSize.x + grid.spacing.x))));
    }
    // Alignment counts only the columns in use, so two children in a four-column grid are centred
    // as two cells.
    const int used = std::min(columns, count);
    // Rounds up: 7 children in 3 columns take (7 + 2) / 3 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    const float blockW =
        static_cast<float>(used) * grid.cellSize.x + static_cast<float>(used - 1) * grid.spacing.x;
    const float blockH =
        static_cast<float>(rows) * grid.cellSize.y + static_cast<float>(rows - 1) * grid.spacing.y;
    const Vec2 f = AlignmentFractions(grid.childAlignment);
    // A block larger than the room makes the free space negative; centred, it then sticks out
    // equally on both sides.
    const float startX = static_cast<float>(pad.left) + f.x * (availW - blockW);
    const float startY = static_cast<float>(pad.top) + f.y * (availH - blockH);
    for (int i = 0; i < count; ++i) {
        const float col = static_cast<float>(i % columns);
        const float row = static_cast<float>(i / columns);
        PlaceTopLeft(*children[i], startX + col * (grid.cellSize.x + grid.spacing.x),
                     startY + row * (grid.cellSize.y + grid.spacing.y), grid.cellSize);
    }
}

void LayOutRow(GameObject& object, const HorizontalLayoutGroup& row) {
    const std::vector<GameObject*> children = ActiveChildren(object);
    if (children.empty()) {
        return;
    }
    const Rect r = object.rectTransform().rect();
    const Padding& pad = row.padding;
    const float availW = r.width - static_cast<float>(pad.left + pad.right);
    const float availH = r.height - static_cast<float>(pad.top + pad.bottom);
    const float gaps = row.spacing * static_cast<float>(children.size() - 1);
    // Sizes are set before they are summed below. With 320 available, spacing 10 and three
    // children, each gets (320 - 20) / 3 = 100; the total then equals the room and horizontal
    // alignment has nothing left to shift.
    if (row.controlChildSize) {
        const Vec2 share{(availW - gaps) / static_cast<float>(children.size()), availH};
        for (GameObject* child : children) {
            child->rectTransform().sizeDelta = share;
        }
    }
    float total = gaps;
    for (GameObject* child : children) {
        total += child->rectTransform().sizeDelta.x;
    }
    const Vec2 f = AlignmentFractions(row.childAlignment);
    float x = static_cast<float>(pad.left) + f.x * (availW - total);
    for (GameObject* child : children) {
        // PlaceTopLeft writes this same size back, so running the layout every frame does not make
        // children drift or grow.
        const Vec2 size = child->rectTransform().sizeDelta;
        PlaceTopLeft(*child, x, static_cast<float>(pad.top) + f.y * (availH - size.y), size);
        x += size.x + row.spacing;
    }
}

// The row's method turned on its side, without size control. Heights 40 and 60 with spacing 10
// total 110; in 210 of room, middle alignment starts 50 below the top padding.
void LayOutColumn(GameObject& object, const VerticalLayoutGroup& column) {
    const std::vector<GameObject*> children = ActiveChildren(object);
    if (children.empty()) {
        return;
    }
    const Rect r = object.rectTransform().rect();
    const Padding& pad = column.padding;
    const float availW = r.width - static_cast<float>(pad.left + pad.right);
    const float availH = r.height - static_cast<float>(pad.top + pad.bottom);
    float total = column.spacing * static_cast<float>(children.size() - 1);
    for (GameObject* child : children) {
        total += child->rectTransform().sizeDelta.y;
    }
    const Vec2 f = AlignmentFractions(column.childAlignment);
    float y = static_cast<float>(pad.top) + f.y * (availH - total);
    for (GameObject* child : children) {
        const Vec2 size = child->rectTransform().sizeDelta;
        PlaceTopLeft(*child, static_cast<float>(pad.left) + f.x * (availW - size.x), y, size);
        y += size.y + column.spacing;
    }
}

// How much an area of `size` is scaled down to hold `least` (per axis, 0: no least).
float Shrink(float size, float least) {
    // 600 against a least of 800 gives 0.75. An empty area gives 1 rather than 0, because
    // FitToParent divides by the scale.
    return size > 0 && size < least ? size / least : 1.0f;
}

// The object covers its parent exactly on the canvas, in units at least the fit's least size.
void FitToParent(GameObject& object, const ScaleToFit& fit) {
    const GameObject* parent = object.Parent();
    const Vec2 area = parent != nullptr ? Vec2{parent->rectTransform().rect().width,
                                               parent->rectTransform().rect().height}
                                        : RectTransform::RootSize();
    // The smaller factor serves both axes, which meets both least sizes without distortion.
    const float scale = std::min(Shrink(area.x, fit.minWidth), Shrink(area.y, fit.minHeight));
    RectTransform& rt = object.rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.anchoredPosition = {0, 0};
    // With stretched anchors sizeDelta is what is added to the parent's size. For a 600 x 900 area
    // at scale 0.75 it is 200 x 300, so the object is 800 x 1200 units and covers 600 x 900 once
    // scaled.
    rt.sizeDelta = area * (1 / scale - 1);
    rt.localScale = {scale, scale};
}

}  // namespace

void ApplyLayout(const Scene& scene) {
    // Nested groups come out right in one pass only if Objects() lists a parent before its
    // children.
    for (GameObject* object : scene.Objects()) {
        if (!object->ActiveInHierarchy()) {
            continue;
        }
        // The fit goes first because the groups on the same object measure the rect it sets.
        if (object->fit) {
            FitToParent(*object, *object->fit);
        }
        if (object->grid) {
            LayOutGrid(*object, *object->grid);
        }
        if (object->horizontalLayout) {
            LayOutRow(*object, *object->horizontalLayout);
        }
        if (object->verticalLayout) {
            LayOutColumn(*object, *object->verticalLayout);
        }
    }
}

}  // namespace lumika
