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

// Places the active children left to right at their own sizes.
struct HorizontalLayoutGroup {
    float spacing = 0;
    Padding padding;
    Alignment childAlignment = Alignment::MiddleCenter;
};

}  // namespace lumika
