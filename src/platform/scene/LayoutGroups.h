#pragma once

#include "platform/scene/Geometry.h"

namespace lumika {

struct Padding {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Places the active children in rows from the top-left, each cellSize big.
struct GridLayoutGroup {
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;
    int constraintCount = 0;  // fixed number of columns; 0: as many as fit
};

// Places the active children left to right at their own sizes, or, controlling their sizes,
// in equal shares of the row's width at its full height.
struct HorizontalLayoutGroup {
    float spacing = 0;
    Padding padding;
    Alignment childAlignment = Alignment::MiddleCenter;
    bool controlChildSize = false;
};

// Places the active children top to bottom at their own sizes.
struct VerticalLayoutGroup {
    float spacing = 0;
    Padding padding;
    Alignment childAlignment = Alignment::UpperCenter;
};

// Fills its parent and is laid out at least `minWidth` units wide and `minHeight` high: in a
// smaller parent it is scaled down, the same both ways, so that what it holds keeps its
// proportions and shows whole.
struct ScaleToFit {
    float minWidth = 0;
    float minHeight = 0;
};

}  // namespace lumika
