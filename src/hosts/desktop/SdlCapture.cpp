/*
 * Draws a camera's view into a memory surface and packs it as tightly laid RGB, then encodes such
 * pictures as PNG into a byte vector. Render goes from a 32-bit surface through a temporary
 * software renderer to a 24-bit copy; EncodePng wraps the finished pixels and gives SDL_image a
 * hand-made stream that appends to the vector. Failures return an empty result, and those of SDL's
 * drawing and encoding are logged.
 */
#include "hosts/desktop/SdlCapture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstring>
#include <memory>
#include <string>

#include "hosts/desktop/SdlSceneRenderer.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"

namespace lumika {

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Grows a byte array as SDL_image writes into it.
size_t AppendBytes(SDL_RWops* context, const void* data, size_t size, size_t count) {
    // EncodePng puts the address of its vector in data1, so the vector must outlive the stream.
    auto* out = static_cast<std::vector<uint8_t>*>(context->hidden.unknown.data1);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    // SDL counts whole items here, not bytes; returning the full count reports a complete write.
    return count;
}

// The stream only grows at its end, so a seek is answered with SDL's error value.
Sint64 NoSeek(SDL_RWops*, Sint64, int) {
    return -1;
}

Sint64 NoSize(SDL_RWops*) {
    return -1;
}

size_t NoRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

int Close(SDL_RWops* context) {
    // Frees the stream record alone; the bytes belong to EncodePng.
    SDL_FreeRW(context);
    return 0;
}

}  // namespace

SdlCapture::SdlCapture() {
    // Counted by SDL_ttf, so a host that uses fonts too keeps them after this one goes.
    fonts_ = TTF_Init() == 0;
    if (!fonts_) {
        Log::Line(std::string("captures draw no texts: ") + TTF_GetError());
    }
}

SdlCapture::~SdlCapture() {
    // Only a successful TTF_Init is paired with a TTF_Quit, or the count would drop a reference
    // another user holds.
    if (fonts_) {
        TTF_Quit();
    }
}

OffscreenCapture::Picture SdlCapture::Render(GameObject& camera, const Resources& resources) {
    if (!camera.camera || !camera.camera->target) {
        return {};
    }
    const int width = camera.camera->target->width;
    const int height = camera.camera->target->height;
    // Drawn in 32 bits, where SDL blends; read back as 24.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                       SDL_FreeSurface);
    if (!surface) {
        Log::Line(std::string("no surface to capture into: ") + SDL_GetError());
        return {};
    }
    {
        // The renderer draws into the surface's memory, so it lives in an inner block and is gone
        // before the surface is converted or freed.
        std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
            SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer);
        if (!renderer) {
            Log::Line(std::string("no renderer to capture with: ") + SDL_GetError());
            return {};
        }
        SdlSceneRenderer view(renderer.get(), resources, surface->format->format);
        view.DrawView(camera);
        // SDL may hold drawing commands in a batch; presenting carries them out, so the pixels are
        // in the surface.
        SDL_RenderPresent(renderer.get());
    }
    SurfacePtr rgb(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGB24, 0),
                   SDL_FreeSurface);
    if (!rgb) {
        Log::Line(std::string("the capture cannot be read back: ") + SDL_GetError());
        return {};
    }
    // The cast comes first so that the product is computed in size_t; 100 by 50 pixels need 15000
    // bytes.
    Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    const auto* rows = static_cast<const uint8_t*>(rgb->pixels);
    for (int y = 0; y < height; ++y) {
        // Rows are copied one by one because SDL may pad them: 5 pixels take 15 bytes, but the
        // pitch can be 16.
        std::memcpy(picture.rgb.data() + static_cast<size_t>(y) * width * 3,
                    rows + static_cast<size_t>(y) * rgb->pitch, static_cast<size_t>(width) * 3);
    }
    return picture;
}

std::vector<uint8_t> SdlCapture::EncodePng(const Picture& picture) {
    // The size must match exactly, since SDL will read height rows of width * 3 bytes straight
    // from this buffer.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3) {
        return {};
    }
    // The surface borrows the picture's pixels without copying them. SDL asks for a mutable
    // pointer, hence the const_cast, though encoding only reads.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgb.data()),
                                                          picture.width, picture.height, 24,
                                                          picture.width * 3, SDL_PIXELFORMAT_RGB24),
                       SDL_FreeSurface);
    if (!surface) {
        return {};
    }
    std::vector<uint8_t> png;
    SDL_RWops* out = SDL_AllocRW();
    if (out == nullptr) {
        return {};
    }
    out->type = SDL_RWOPS_UNKNOWN;
    out->hidden.unknown.data1 = &png;
    out->write = AppendBytes;
    out->seek = NoSeek;
    out->size = NoSize;
    out->read = NoRead;
    out->close = Close;
    // The last argument hands the stream to SDL_image to close, which calls Close above; it must
    // not be freed again here.
    if (IMG_SavePNG_RW(surface.get(), out, 1) != 0) {
        Log::Line(std::string("the capture cannot be encoded: ") + IMG_GetError());
        return {};
    }
    return png;
}

}  // namespace lumika
