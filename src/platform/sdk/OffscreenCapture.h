#pragma once

#include <cstdint>
#include <vector>

namespace lumika {

class GameObject;
class Resources;

// Draws part of the scene into pixels that never reach the screen, and encodes them.
class OffscreenCapture {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgb;  // 24-bit, row by row from the top
    };

    virtual ~OffscreenCapture() = default;
    // What the camera object sees (its own subtree, Camera.h) at the size of its target,
    // with sprites and fonts from `resources`; empty when it cannot be drawn.
    virtual Picture Render(GameObject& camera, const Resources& resources) = 0;
    // Empty when it cannot be encoded.
    virtual std::vector<uint8_t> EncodePng(const Picture& picture) = 0;
};

}  // namespace lumika
