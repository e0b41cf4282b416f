#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include <SDL_ttf.h>

namespace lumika {

// Textures of sprites and texts, made once per size and kept while they are used.
// SVGs are rasterized at the size they are drawn, never scaled up from a small image.
class SdlTextures {
public:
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

private:
    TTF_Font* Font(const std::filesystem::path& file, int pointSize);

    SDL_Renderer* renderer_;
    std::map<std::tuple<std::string, int, int, Uint8>, SDL_Texture*> images_;
    std::map<std::tuple<std::string, int, std::string, int, int>, SDL_Texture*> texts_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace lumika
