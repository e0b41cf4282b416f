#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace lumika {

// Draws the host's own full-screen cards (the advert stand-in, the share dialog) in canvas
// units, 1290 × 2796 with y down, fitted to the output like the scene: the game's purple
// background, rounded shapes with smooth edges, and texts in the game's font.
class SdlCardPainter {
public:
    static constexpr float kCanvasWidth = 1290;
    static constexpr float kCanvasHeight = 2796;
    static constexpr SDL_Color kWhite{255, 255, 255, 255};
    static constexpr SDL_Color kLavender{0xe3, 0xc8, 0xff, 255};
    static constexpr SDL_Color kInk{0x3c, 0x1e, 0x66, 255};  // the game's dark button text
    static constexpr SDL_Color kButton{0x8a, 0x42, 0xec, 255};

    // `font`: the game's font; without one the cards draw their shapes alone.
    SdlCardPainter(SDL_Renderer* renderer, std::optional<std::filesystem::path> font);
    ~SdlCardPainter();
    SdlCardPainter(const SdlCardPainter&) = delete;
    SdlCardPainter& operator=(const SdlCardPainter&) = delete;

    // Fits the canvas to the output as it is now; returns its size in pixels.
    std::pair<int, int> Begin();

    static SDL_Color Mix(SDL_Color a, SDL_Color b, float t);
    // The background's colour at a height of the canvas.
    static SDL_Color BackgroundAt(float y);

    void Background();
    void Disc(float cx, float cy, float r, SDL_Color color);
    void RoundedRect(float x, float y, float w, float h, float r, SDL_Color color);
    // A text centred on (cx, cy), wrapped to `wrap` canvas units, lines centred.
    void Text(const std::string& text, float cx, float cy, float size, float wrap, SDL_Color color);
    void Picture(SDL_Texture* texture, float x, float y, float w, float h);

private:
    SDL_FPoint At(float x, float y) const;
    SDL_Texture* TextTexture(const std::string& text, int points, int wrapPixels);
    void ForgetTexts();

    SDL_Renderer* renderer_;
    std::optional<std::filesystem::path> font_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<int, std::string>, SDL_Texture*> texts_;
    float scale_ = 1;
    float offsetX_ = 0;
    float offsetY_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace lumika
