#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace lumika {

// The advert stand-in's card, drawn over the whole output: the game's purple, the label
// "Реклама", a friendly line, a golden countdown and a round close control. It is drawn only
// when its look changes (a second of the countdown, the output's size), so a card left
// standing costs nothing.
class SdlAdvertCard {
public:
    // `font`: the game's font; without one the card draws its shapes alone.
    SdlAdvertCard(SDL_Renderer* renderer, std::optional<std::filesystem::path> font);
    ~SdlAdvertCard();
    SdlAdvertCard(const SdlAdvertCard&) = delete;
    SdlAdvertCard& operator=(const SdlAdvertCard&) = delete;

    // Brings the output to the card with `secondsLeft` on its countdown (0: run out); false
    // when it shows that already.
    bool Draw(int secondsLeft);
    // True while the output shows the card.
    bool Drawn() const { return drawn_.has_value(); }
    // The card is gone from the output, or the output lost its picture: the next Draw draws
    // it whole.
    void Forget() { drawn_.reset(); }

private:
    struct Look {
        int secondsLeft;
        int width;
        int height;
        bool operator==(const Look&) const = default;
    };
    // Canvas units (1290 × 2796, y down here) to output pixels.
    SDL_FPoint At(float x, float y) const;
    void Background();
    void Disc(float cx, float cy, float r, SDL_Color color);
    void RoundedRect(float x, float y, float w, float h, float r, SDL_Color color);
    // A text centred on (cx, cy), wrapped to `wrap` canvas units, lines centred.
    void Text(const std::string& text, float cx, float cy, float size, float wrap, SDL_Color color);
    SDL_Texture* TextTexture(const std::string& text, int points, int wrapPixels);
    void ForgetTexts();

    SDL_Renderer* renderer_;
    std::optional<std::filesystem::path> font_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<int, std::string>, SDL_Texture*> texts_;
    std::optional<Look> drawn_;
    float scale_ = 1;
    float offsetX_ = 0;
    float offsetY_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace lumika
