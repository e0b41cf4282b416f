#pragma once

#include <SDL.h>

#include <filesystem>
#include <optional>

#include "hosts/desktop/SdlCardPainter.h"

namespace lumika {

// A short note over whatever the output shows that a link could not be opened: without it a
// player on a desktop with no browser or mail program taps and sees nothing happen.
class SdlLinkToast {
public:
    static constexpr double kSeconds = 2.0;
    static constexpr const char* kText = "Не удалось открыть ссылку";
    // Its pill in canvas units from the top-left, at the foot of the screen, under the share
    // dialog's buttons.
    static constexpr float kX = 145;
    static constexpr float kY = 2590;
    static constexpr float kW = 1000;
    static constexpr float kH = 150;
    static constexpr SDL_Color kColor{0xf4, 0xec, 0xff, 255};

    SdlLinkToast(SDL_Renderer* renderer, std::optional<std::filesystem::path> font)
        : paint_(renderer, std::move(font)) {}

    void Show(double now) { shownAt_ = now; }
    bool Up(double now) const { return shownAt_ >= 0 && now < shownAt_ + kSeconds; }
    // Once its time is up; true the first time it is asked after.
    bool Gone(double now);
    // Draws it over what was drawn.
    void Draw();

private:
    SdlCardPainter paint_;
    double shownAt_ = -1;
};

}  // namespace lumika
