/*
 * Computes where an element lies on the canvas from its anchors, pivot and size delta. Nothing is
 * cached: rect() asks the parent for its rectangle, and so on up to the root size, so a change to
 * an ancestor shows in the next call. The setters work backwards, turning a wanted edge, size or
 * world position into the stored anchored position and size delta.
 */
#include "platform/scene/RectTransform.h"

#include "platform/scene/GameObject.h"

namespace lumika {

namespace {
Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

Rect RectTransform::ParentRect() const {
    if (const GameObject* parent = owner_.Parent()) {
        return parent->rectTransform().rect();
    }
    // The root behaves like a parent with its pivot at the lower-left corner.
    return {0, 0, rootSize_.x, rootSize_.y};
}

// With a parent 1000 wide, anchors 0 to 1, a size delta of -100 and pivot 0.5, the width is 900
// and x is -450.
Rect RectTransform::rect() const {
    const Rect parent = ParentRect();
    const Vec2 size{parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                    parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::LocalPosition() const {
    const Rect parent = ParentRect();
    const Vec2 anchorPoint = Lerp(anchorMin, anchorMax, pivot);
    return Vec2{parent.x + parent.width * anchorPoint.x, parent.y + parent.height * anchorPoint.y} +
           anchoredPosition;
}

// The corners' offsets from their anchors; both follow from the anchored position and size delta.
Vec2 RectTransform::offsetMin() const {
    return anchoredPosition - sizeDelta * pivot;
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition + sizeDelta * Vec2{1 - pivot.x, 1 - pivot.y};
}

// Moves the lower-left corner and keeps offsetMax(). With pivot 0.5, size 100 and position 0,
// setting -30 instead of -50 gives size 80 and position 10, so the other edge stays at 50.
void RectTransform::SetOffsetMin(Vec2 value) {
    const Vec2 delta = value - offsetMin();
    sizeDelta = sizeDelta - delta;
    anchoredPosition = anchoredPosition + delta * Vec2{1 - pivot.x, 1 - pivot.y};
}

void RectTransform::SetOffsetMax(Vec2 value) {
    const Vec2 delta = value - offsetMax();
    sizeDelta = sizeDelta + delta;
    anchoredPosition = anchoredPosition + delta * pivot;
}

void RectTransform::SetSize(Vec2 size) {
    const Rect parent = ParentRect();
    sizeDelta = size - Vec2{parent.width * (anchorMax.x - anchorMin.x),
                            parent.height * (anchorMax.y - anchorMin.y)};
}

Vec2 RectTransform::WorldScale() const {
    Vec2 scale = localScale;
    for (const GameObject* p = owner_.Parent(); p != nullptr; p = p->Parent()) {
        scale = scale * p->rectTransform().localScale;
    }
    return scale;
}

// The element's own scale is left out, as it acts around the pivot and cannot move it.
Vec2 RectTransform::WorldPosition() const {
    const GameObject* parent = owner_.Parent();
    if (parent == nullptr) {
        return LocalPosition();
    }
    const RectTransform& pt = parent->rectTransform();
    return pt.WorldPosition() + LocalPosition() * pt.WorldScale();
}

void RectTransform::SetWorldPosition(Vec2 position) {
    const GameObject* parent = owner_.Parent();
    const Vec2 scale = parent != nullptr ? parent->rectTransform().WorldScale() : Vec2{1, 1};
    // An axis whose parent scale is 0 keeps its anchored position, which avoids a division by
    // zero. At scale 2, a move of 10 canvas units adds 5.
    const Vec2 delta = position - WorldPosition();
    // The world position moves with the anchored position times the parent's scale.
    anchoredPosition = anchoredPosition + Vec2{scale.x != 0 ? delta.x / scale.x : 0,
                                               scale.y != 0 ? delta.y / scale.y : 0};
}

Rect RectTransform::WorldRect() const {
    const Rect r = rect();
    const Vec2 scale = WorldScale();
    const Vec2 origin = WorldPosition() + r.Min() * scale;
    return {origin.x, origin.y, r.width * scale.x, r.height * scale.y};
}

}  // namespace lumika
