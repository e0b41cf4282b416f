/*
 * Describes how one text looks as plain data; it starts enabled but is no raycast target.
 */
#pragma once

#include <string>

#include "platform/scene/Geometry.h"

namespace lumika {

struct Text {
    std::string text;
    Color color;
    std::string font;
    float fontSize = 48;
    Alignment align = Alignment::MiddleCenter;
    bool enabled = true;
    bool raycastTarget = false;
};

}  // namespace lumika
