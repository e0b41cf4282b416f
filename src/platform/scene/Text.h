#pragma once

#include <string>

#include "platform/scene/Geometry.h"

namespace lumika {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct Text {
    std::string text;
    Color color;
    std::string font;
    float fontSize = 48;
    TextAlign align = TextAlign::MiddleCenter;
    bool enabled = true;
    bool raycastTarget = false;
};

}  // namespace lumika
