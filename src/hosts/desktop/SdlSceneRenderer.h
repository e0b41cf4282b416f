#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "hosts/desktop/SdlDrawList.h"
#include "hosts/desktop/SdlTextures.h"
#include "platform/scene/Geometry.h"
#include "platform/scene/Tween.h"

namespace lumika {

class GameObject;
class Resources;
struct ParticleEffect;
class Scene;

// Draws the scene in draw order onto an SDL renderer: images with their sprite and tint (an
// image without a sprite draws its colour), texts with font, colour, size and alignment,
// particle effects, and the looks of the tweens. The canvas is scaled to fit the output and
// letterboxed.
//
// Each frame is first listed (DrawItem), and only what changed is drawn. A frame like the last
// draws nothing. On an output that keeps its pixels (SDL's software renderer), the items below
// the first one that moves are drawn once into a cached layer of the output's pixel format;
// a changed frame copies back the layer where something changed and draws again, in order,
// the items above it there — the same operations on the same pixels as drawing the frame
// whole, so the picture is the same to the pixel. Other outputs lose their picture on
// present, so a changed frame is drawn whole there.
class SdlSceneRenderer {
public:
    // outputFormat: the pixel format of what the renderer draws into (the surface, or the
    // window's), in which the cached layer is made.
    SdlSceneRenderer(SDL_Renderer* renderer, const Resources& resources, Uint32 outputFormat);
    ~SdlSceneRenderer();
    SdlSceneRenderer(const SdlSceneRenderer&) = delete;
    SdlSceneRenderer& operator=(const SdlSceneRenderer&) = delete;

    // Brings the output to this frame's picture. False when it shows it already: nothing was
    // drawn, and there is nothing new to present.
    bool Draw(const Scene& scene, const TweenPlayer& tweens, double now);
    // The output lost its picture (a window uncovered or resized): the next Draw draws it all.
    void Invalidate() { invalid_ = true; }
    // Off: every Draw draws the whole frame straight onto the output, with no cached layer —
    // the picture the cache must reproduce.
    void SetCaching(bool on);
    // What a camera sees: its object's active subtree alone, its rect filling the output,
    // drawn whole onto the camera's background, without looks. For off-screen captures.
    void DrawView(GameObject& camera);
    // Maps a point of the output (pixels) to layout units; false when it is outside the canvas.
    bool ToLayout(int x, int y, Vec2& point) const;
    // The sprite and text textures it holds: those drawn in the last few seconds' frames.
    size_t CachedTextures() const { return textures_.Count(); }

private:
    struct Placement {
        SDL_FRect rect;
        float alpha = 1;
        float rotation = 0;
    };
    // True when the output's size changed since the last frame.
    bool UpdateViewport();
    Placement Place(const GameObject& object, const TweenPlayer& tweens, double now) const;
    void FitView(const Rect& view, int w, int h);
    void List(const std::vector<GameObject*>& objects, const TweenPlayer& tweens, double now);
    void ListImage(const GameObject& object, const Placement& at);
    void ListText(const GameObject& object, const Placement& at);
    void ListParticles(const GameObject& object, const Placement& at, double now);
    void ListAttractedBurst(const ParticleEffect& effect, DrawItem item, Vec2 centre, float size,
                            const Placement& at, double now);

    void Issue(const DrawItem& item);
    void DrawWhole();
    bool DrawThroughLayer(bool resized);
    void DrawLayer(size_t from, size_t to, bool clear);
    void DrawRegions(const std::vector<SDL_Rect>& regions);

    SDL_Renderer* renderer_;
    const Resources& resources_;
    SdlTextures textures_;
    Uint32 outputFormat_;
    bool retained_;  // the output keeps its pixels from one present to the next
    bool caching_ = true;
    bool invalid_ = true;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    float scale_ = 1;
    float offsetX_ = 0;
    float offsetY_ = 0;
    float viewTop_ = 0;  // the layout y of the output's top edge

    std::vector<DrawItem> shown_;  // the picture on the output
    std::vector<DrawItem> next_;
    // The clear colour and shown_[0, layerCount_), drawn once at the output's size.
    SDL_Texture* layer_ = nullptr;
    size_t layerCount_ = 0;
    // Frames in a row in which items above the layer stayed as they were, and how many
    // of them at least: once they have settled the layer takes them in.
    int settledFrames_ = 0;
    size_t settledCount_ = SIZE_MAX;
};

}  // namespace lumika
