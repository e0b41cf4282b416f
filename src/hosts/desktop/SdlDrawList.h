#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace lumika {

class GameObject;

// One thing the desktop game draws in a frame — a filled rectangle or a texture — with
// everything that decides its pixels, so two frames can be compared without drawing them.
struct DrawItem {
    enum class Kind : Uint8 { Fill, Copy, CopyRotated };
    static constexpr int kImagePart = 0;
    static constexpr int kTextPart = 1;
    static constexpr int kParticlePart = 2;  // + the particle's number

    // The object and its part name the item from frame to frame.
    const GameObject* object = nullptr;
    int part = kImagePart;
    Kind kind = Kind::Fill;
    // A texture lives for frames after the last that drew it, so in two frames in a row one
    // pointer is one picture.
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_FRect rect{};
    SDL_Color color{255, 255, 255, 255};  // the fill, or the texture's colour and alpha
    double angle = 0;                     // CopyRotated: degrees, clockwise on screen

    bool SameIdentity(const DrawItem& other) const {
        return object == other.object && part == other.part;
    }
    bool SameLook(const DrawItem& other) const;
    // Every pixel drawing the item may touch.
    SDL_Rect Bounds() const;
    // Whether drawing it through a clip rectangle gives, inside the clip, the very pixels of
    // drawing it whole. Not so for a texture SDL scales: the clip moves its sampling.
    bool ClipSafe() const;
};

// How the next frame's list differs from the list of the picture on the output.
struct DrawListChange {
    // The first item of the next list that is new, looks different or moved in the order
    // (the list's size when there is none).
    size_t firstChanged = 0;
    // The old and new bounds of every item that changed, came or went, from `from` on.
    std::vector<SDL_Rect> areas;
};

DrawListChange CompareDrawLists(const std::vector<DrawItem>& shown,
                                const std::vector<DrawItem>& next, size_t from);

// The areas to draw again, inside an output of width × height: merged where they meet, and
// grown until each holds the whole of every item among `items` that is not clip-safe and
// reaches into it.
std::vector<SDL_Rect> RedrawRegions(std::vector<SDL_Rect> areas, const std::vector<DrawItem>& items,
                                    size_t from, int width, int height);

}  // namespace lumika
