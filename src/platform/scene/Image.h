#pragma once

#include <string>

#include "platform/scene/Geometry.h"

namespace lumika {

struct Image {
    std::string sprite;  // resource name; empty: no sprite, the image draws its colour
    Color color;
    bool enabled = true;
    bool raycastTarget = true;
    bool preserveAspect = false;
};

}  // namespace lumika
