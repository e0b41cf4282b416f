#pragma once

#include "platform/scene/Geometry.h"

namespace lumika {

// The device's screen as the game sees it: its size in pixels and its density in dots per
// inch (0 when the device cannot tell). The canvas is laid out in units of this screen's
// shape: always `referenceHeight` high, and as wide as the screen's aspect makes it.
struct Screen {
    int width = 1290;
    int height = 2796;
    float dpi = 460;

    friend bool operator==(const Screen&, const Screen&) = default;

    // The canvas in layout units for a screen of this shape, `referenceHeight` high.
    Vec2 CanvasSize(float referenceHeight) const {
        return {referenceHeight * static_cast<float>(width) / static_cast<float>(height),
                referenceHeight};
    }
};

// The phone a run without a screen of its own plays on: 1290 x 2796 pixels at 460 dpi, the
// shape of the scene's own canvas.
inline constexpr Screen kDefaultPhone{};

}  // namespace lumika
