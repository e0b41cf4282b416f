#pragma once

#include <SDL.h>

#include "hosts/sdl/SdlTextures.h"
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
class SdlSceneRenderer {
public:
    SdlSceneRenderer(SDL_Renderer* renderer, const Resources& resources);

    void Draw(const Scene& scene, const TweenPlayer& tweens, double now);
    // Maps a point of the output (pixels) to layout units; false when it is outside the canvas.
    bool ToLayout(int x, int y, Vec2& point) const;

private:
    struct Placement {
        SDL_FRect rect;
        float alpha = 1;
        float rotation = 0;
    };
    void UpdateViewport();
    Placement Place(const GameObject& object, const TweenPlayer& tweens, double now) const;
    void DrawImage(const GameObject& object, const Placement& at);
    void DrawText(const GameObject& object, const Placement& at);
    void DrawParticles(const GameObject& object, const Placement& at, double now);
    void DrawAttractedBurst(const ParticleEffect& effect, SDL_Texture* texture, Vec2 centre,
                            float size, const Placement& at, double now);

    SDL_Renderer* renderer_;
    const Resources& resources_;
    SdlTextures textures_;
    float scale_ = 1;
    float offsetX_ = 0;
    float offsetY_ = 0;
};

}  // namespace lumika
