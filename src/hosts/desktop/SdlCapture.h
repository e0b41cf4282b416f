#pragma once

#include "platform/sdk/OffscreenCapture.h"

namespace lumika {

// The capture of both hosts: SDL's software renderer draws the camera's view into a surface
// of its own (no window, no display), the pixels are read back as 24-bit RGB, and
// SDL_image encodes them as PNG.
class SdlCapture final : public OffscreenCapture {
public:
    SdlCapture();
    ~SdlCapture() override;
    SdlCapture(const SdlCapture&) = delete;
    SdlCapture& operator=(const SdlCapture&) = delete;

    Picture Render(GameObject& camera, const Resources& resources) override;
    std::vector<uint8_t> EncodePng(const Picture& picture) override;

private:
    bool fonts_ = false;  // this capture holds a reference on SDL_ttf
};

}  // namespace lumika
