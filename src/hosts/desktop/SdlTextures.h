#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include <SDL_ttf.h>

namespace lumika {

// Textures of sprites and texts, made once per size and kept while they are used.
// SVGs are rasterized at the size they are drawn, never scaled up from a small image.
// Each level brings its own pictures and words, so a texture no frame has asked for in a while
// is destroyed, and made again if it is asked for later.
class SdlTextures {
public:
    // Frames a texture is kept after the last one that asked for it (5 s at 60 fps: a level's
    // pictures and texts go a few seconds after the next level is dealt), and how often the
    // cache looks for such textures.
    static constexpr std::uint64_t kKeepFrames = 300;
    static constexpr std::uint64_t kSweepFrames = 30;

    explicit SdlTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // Null when the file cannot be read (logged once).
    // `opacity` below 255 is baked into the pixels: SDL's software renderer blends such a
    // texture on its fast path, where a texture drawn with an alpha modulation is blended pixel
    // by pixel.
    SDL_Texture* Image(const std::filesystem::path& file, int width, int height,
                       Uint8 opacity = 255);
    // The rendered text, white (the caller tints it); null for an empty text. Lines wrapped
    // to `wrapWidth` line up by `lineAlign`: 0 left, 1 centred, 2 right.
    SDL_Texture* Text(const std::filesystem::path& fontFile, int pointSize, const std::string& text,
                      int wrapWidth, int lineAlign = 0);
    // Ends a frame. A texture asked for in this frame is not destroyed before kKeepFrames more
    // have ended, so a pointer in one frame's draw list is never another picture's in the next.
    void EndFrame();
    // How many textures are held.
    size_t Count() const;

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastAsked = 0;
    };
    TTF_Font* Font(const std::filesystem::path& file, int pointSize);

    SDL_Renderer* renderer_;
    std::map<std::tuple<std::string, int, int, Uint8>, Cached> images_;
    std::map<std::tuple<std::string, int, std::string, int, int>, Cached> texts_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::uint64_t frame_ = 0;
};

}  // namespace lumika
