#pragma once

#include "platform/scene/Geometry.h"

namespace lumika {

class GameObject;

// Position and size of a UI element relative to its parent's rectangle, the way UI layout
// engines describe it: anchors in the parent (fractions), a pivot in the element (fraction),
// the pivot's offset from the anchor point, and a size delta on top of the anchored span.
class RectTransform {
public:
    explicit RectTransform(GameObject& owner) : owner_(owner) {}

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 localScale{1, 1};
    float rotationZ = 0;  // degrees, counter-clockwise

    // The laid-out rectangle in local coordinates, relative to the pivot.
    Rect rect() const;
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    // Sets the laid-out size whatever the anchors: the size delta takes what the anchored span
    // of the parent does not give.
    void SetSize(Vec2 size);

    // Pivot position and scale in canvas (layout) units, origin at the canvas' lower-left corner.
    Vec2 WorldPosition() const;
    // Moves the pivot to a point in canvas units by changing the anchored position only.
    void SetWorldPosition(Vec2 position);
    Vec2 WorldScale() const;
    // The rectangle as drawn on the canvas (rotation is not applied).
    Rect WorldRect() const;

    // Size of the root the top-level objects are laid out in (the canvas' reference size).
    static void SetRootSize(Vec2 size) { rootSize_ = size; }
    static Vec2 RootSize() { return rootSize_; }

private:
    Rect ParentRect() const;
    // Pivot position in the parent's local coordinates (relative to the parent's pivot).
    Vec2 LocalPosition() const;

    GameObject& owner_;
    static inline Vec2 rootSize_{1290, 2796};
};

}  // namespace lumika
