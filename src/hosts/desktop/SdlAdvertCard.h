#pragma once

#include <SDL.h>

#include <filesystem>
#include <optional>

#include "hosts/desktop/SdlCardPainter.h"

namespace lumika {

// The advert stand-in's card, drawn over the whole output: the game's purple, the label
// "Реклама", a friendly line, a golden countdown and a round close control. It is drawn only
// when its look changes (a second of the countdown, the output's size), so a card left
// standing costs nothing.
class SdlAdvertCard {
public:
    // `font`: the game's font; without one the card draws its shapes alone.
    SdlAdvertCard(SDL_Renderer* renderer, std::optional<std::filesystem::path> font)
        : paint_(renderer, std::move(font)) {}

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

    SdlCardPainter paint_;
    std::optional<Look> drawn_;
};

}  // namespace lumika
