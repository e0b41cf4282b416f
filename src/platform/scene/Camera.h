#pragma once

#include <optional>

#include "platform/scene/Geometry.h"

namespace lumika {

// Sees its own object's subtree, and nothing else of the scene: the object's rect is the
// view. It draws only when rendered into a target (an off-screen capture); the player's
// screen never shows it.
struct Camera {
    Color background{0, 0, 0, 1};  // what the target is cleared to
    struct Target {
        int width = 0;
        int height = 0;
    };
    std::optional<Target> target;  // set for a capture, cleared after it
};

}  // namespace lumika
