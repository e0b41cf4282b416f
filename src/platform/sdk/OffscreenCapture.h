#pragma once

#include <cstdint>
#include <vector>

namespace lumika {

class GameObject;
class Scene;

// Draws part of the scene into pixels that never reach the screen, and encodes them.
class OffscreenCapture {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgb;  // 24-bit, row by row from the top
    };

    virtual ~OffscreenCapture() = default;
    // What the camera object sees of the scene, at the given pixel size.
    virtual Picture Render(const Scene& scene, const GameObject& camera, int width, int height) = 0;
    // Empty when it cannot be encoded.
    virtual std::vector<uint8_t> EncodePng(const Picture& picture) = 0;
};

}  // namespace lumika
