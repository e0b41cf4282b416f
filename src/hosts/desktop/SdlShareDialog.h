#pragma once

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>

#include "hosts/desktop/SdlCardPainter.h"

namespace lumika {

class ShareStandIn;
class SimShareSheet;

// The share stand-in's dialog, drawn over the whole output: the title, the attached picture in
// a frame, the text and the link, the copy button and, with a picture, the folder button and
// the close control. Drawn again only when its look changes.
class SdlShareDialog {
public:
    SdlShareDialog(SDL_Renderer* renderer, std::optional<std::filesystem::path> font)
        : renderer_(renderer), paint_(renderer, std::move(font)) {}
    ~SdlShareDialog();
    SdlShareDialog(const SdlShareDialog&) = delete;
    SdlShareDialog& operator=(const SdlShareDialog&) = delete;

    // Brings the output to the dialog of the open share; false when it shows it already.
    bool Draw(const SimShareSheet& sheet, const ShareStandIn& standIn);
    bool Drawn() const { return drawn_.has_value(); }
    void Forget() { drawn_.reset(); }

private:
    struct Look {
        int share;
        bool copied;
        int width;
        int height;
        bool operator==(const Look&) const = default;
    };
    void Button(const std::string& label, float x, float y, float w, float h);
    // The attached picture of share `share`, loaded once per share.
    SDL_Texture* PictureOf(int share, const std::filesystem::path& file);

    SDL_Renderer* renderer_;
    SdlCardPainter paint_;
    std::optional<Look> drawn_;
    SDL_Texture* picture_ = nullptr;
    int pictureShare_ = 0;
};

}  // namespace lumika
