/*
 * Draws a scene by turning each object's layout rectangle into output pixels and handing it to the
 * image, particle and text helpers. Draw first refreshes the scale and offsets from the output's
 * size, then has Place work out one Placement per object, with the tweens of its ancestors folded
 * in, which the helpers share. Layout y points up and screen y down, so Place, ToLayout and the
 * attractor code each flip it. ToLayout uses the scale and offsets of the last Draw, so a point is
 * mapped against the picture last drawn.
 */
#include "hosts/sdl/SdlSceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Resources.h"
#include "platform/scene/DrawOrder.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"

namespace lumika {

namespace {

// The added 0.5 rounds to the nearest step: 0.5 becomes 128, and 1 gives 255.5, which the cast
// cuts to 255.
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Where a texture of size (w, h) goes inside `box` for an alignment (0, 0.5 or 1 per axis;
// y counts from the top here).
SDL_FRect Align(const SDL_FRect& box, float w, float h, Alignment alignment) {
    // This relies on the enum running row by row from the top left: value 5 gives 5 % 3 = 2 and 5
    // / 3 = 1, so fx is 1 and fy is 0.5, the middle of the right edge.
    const int i = static_cast<int>(alignment);
    const float fx = static_cast<float>(i % 3) / 2.0f;
    const float fy = static_cast<float>(i / 3) / 2.0f;
    return {box.x + (box.w - w) * fx, box.y + (box.h - h) * fy, w, h};
}

}  // namespace

SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer, const Resources& resources)
    : renderer_(renderer), resources_(resources), textures_(renderer) {}

void SdlSceneRenderer::UpdateViewport() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const Vec2 canvas = RectTransform::RootSize();
    // The smaller ratio keeps the whole canvas visible; the offsets split what is left over evenly
    // between the two sides.
    scale_ = std::min(static_cast<float>(w) / canvas.x, static_cast<float>(h) / canvas.y);
    offsetX_ = (static_cast<float>(w) - canvas.x * scale_) / 2;
    offsetY_ = (static_cast<float>(h) - canvas.y * scale_) / 2;
}

bool SdlSceneRenderer::ToLayout(int x, int y, Vec2& point) const {
    const Vec2 canvas = RectTransform::RootSize();
    // The reverse of the mapping in Place. `point` is filled in even when the result is false.
    point = {(static_cast<float>(x) - offsetX_) / scale_,
             canvas.y - (static_cast<float>(y) - offsetY_) / scale_};
    return point.x >= 0 && point.y >= 0 && point.x <= canvas.x && point.y <= canvas.y;
}

SdlSceneRenderer::Placement SdlSceneRenderer::Place(const GameObject& object,
                                                    const TweenPlayer& tweens, double now) const {
    Rect r = object.rectTransform().WorldRect();
    float alpha = 1;
    float rotation = object.rectTransform().rotationZ;
    // The looks of the object and of every ancestor apply, outermost first.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        chain.push_back(o);
    }
    // Each pose scales the rectangle about the centre of the object that carries the tween, so
    // children move along with a scaled parent. With that centre at x 200, a left edge at 300,
    // scale 0.5 and offset 10, the edge lands at 200 + 100 * 0.5 + 10 = 260.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const TweenPose pose = tweens.PoseOf(**it, now);
        if (pose.scale != 1 || pose.offset.x != 0 || pose.offset.y != 0) {
            const Vec2 c = (*it)->rectTransform().WorldRect().Center();
            r = {c.x + (r.x - c.x) * pose.scale + pose.offset.x,
                 c.y + (r.y - c.y) * pose.scale + pose.offset.y, r.width * pose.scale,
                 r.height * pose.scale};
        }
        // Alphas multiply, so a parent faded to nothing hides its descendants too.
        alpha *= pose.alpha;
        rotation += pose.rotation;
    }
    const Vec2 canvas = RectTransform::RootSize();
    // A layout rectangle starts at its bottom edge and an SDL one at its top. On a canvas 1000
    // high, y 100 with height 50 has its top edge 1000 - 100 - 50 = 850 below the canvas top.
    return {{offsetX_ + r.x * scale_, offsetY_ + (canvas.y - r.y - r.height) * scale_,
             r.width * scale_, r.height * scale_},
            alpha,
            rotation};
}

void SdlSceneRenderer::Draw(const Scene& scene, const TweenPlayer& tweens, double now) {
    UpdateViewport();
    // The clear covers the letterbox bars as well as the canvas.
    SDL_SetRenderDrawColor(renderer_, 12, 4, 24, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const GameObject* object : DrawOrder(scene)) {
        const Placement at = Place(*object, tweens, now);
        if (at.alpha <= 0.001f) {
            continue;
        }
        // The order within one object matters: its text lies over its particles, and those over
        // its image.
        if (object->image && object->image->enabled) {
            DrawImage(*object, at);
        }
        if (object->particleEffect) {
            DrawParticles(*object, at, now);
        }
        if (object->text && object->text->enabled) {
            DrawText(*object, at);
        }
    }
}

void SdlSceneRenderer::DrawImage(const GameObject& object, const Placement& at) {
    const Image& image = *object.image;
    const Color& c = image.color;
    // Empty both for an image without a sprite and for a sprite whose file is not found; the
    // branch below tells the two apart.
    const auto file = image.sprite.empty() ? std::nullopt : resources_.SpriteFile(image.sprite);
    if (!file) {
        if (!image.sprite.empty()) {
            return;  // a sprite that does not exist shows nothing
        }
        SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b),
                               Channel(c.a * at.alpha));
        SDL_RenderFillRectF(renderer_, &at.rect);
        return;
    }
    SDL_FRect target = at.rect;
    SDL_Texture* texture = textures_.Image(*file, static_cast<int>(std::lround(target.w)),
                                           static_cast<int>(std::lround(target.h)));
    if (texture == nullptr) {
        return;
    }
    if (image.preserveAspect) {
        int tw = 0;
        int th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // The texture grows or shrinks until the tighter side fits. A 50 × 50 texture in a 200 ×
        // 100 box gets min(4, 2) = 2, so it is drawn 100 × 100 with 50 pixels free on the left and
        // right.
        const float fit =
            std::min(target.w / static_cast<float>(tw), target.h / static_cast<float>(th));
        target = Align(target, static_cast<float>(tw) * fit, static_cast<float>(th) * fit,
                       Alignment::MiddleCenter);
    }
    SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(texture, Channel(c.a * at.alpha));
    // Layout angles turn counter-clockwise; the screen's turn clockwise.
    SDL_RenderCopyExF(renderer_, texture, nullptr, &target, -at.rotation, nullptr, SDL_FLIP_NONE);
}

void SdlSceneRenderer::DrawText(const GameObject& object, const Placement& at) {
    const Text& text = *object.text;
    const auto font = resources_.FontFile(text.font);
    if (!font || text.text.empty()) {
        return;
    }
    // The font is rendered at its size on the output, so the text is not stretched afterwards; 6
    // points is the floor on small outputs.
    const int points = std::max(6, static_cast<int>(std::lround(text.fontSize * scale_)));
    SDL_Texture* texture =
        textures_.Text(*font, points, text.text, std::max(1, static_cast<int>(at.rect.w)));
    if (texture == nullptr) {
        return;
    }
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // The texture keeps its own pixel size and the rectangle only positions it, so a text taller
    // than its box runs over the edge.
    const SDL_FRect target =
        Align(at.rect, static_cast<float>(tw), static_cast<float>(th), text.align);
    const Color& c = text.color;
    SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(texture, Channel(c.a * at.alpha));
    SDL_RenderCopyF(renderer_, texture, nullptr, &target);
}

void SdlSceneRenderer::DrawParticles(const GameObject& object, const Placement& at, double now) {
    const ParticleEffect& effect = *object.particleEffect;
    const auto file = resources_.SpriteFile(effect.sprite);
    if (!file || effect.count <= 0) {
        return;
    }
    // A fifth of the rectangle's shorter side, but at least 8 pixels: 200 × 100 gives 20, and 30 ×
    // 30 gives 8.
    const float size = std::max(8.0f, std::min(at.rect.w, at.rect.h) / 5);
    SDL_Texture* texture = textures_.Image(*file, static_cast<int>(size), static_cast<int>(size));
    if (texture == nullptr) {
        return;
    }
    const float cx = at.rect.x + at.rect.w / 2;
    const float cy = at.rect.y + at.rect.h / 2;
    if (effect.attractor != nullptr) {
        DrawAttractedBurst(effect, texture, {cx, cy}, size, at, now);
        return;
    }
    // The floor keeps the division below finite for a duration of zero.
    const double period = std::max(0.1f, effect.duration);
    // Nothing is stored between frames; a particle's place follows from `now` alone. With 4
    // particles, a period of 2 and now = 1 the phases are 0.5, 0.75, 0 and 0.25, so the stream has
    // no gaps.
    for (int i = 0; i < effect.count; ++i) {
        // Each particle flies out on its own angle, fading, and starts again.
        const double phase = std::fmod(now / period + static_cast<double>(i) / effect.count, 1.0);
        const double angle = 2.399963 * i;  // the golden angle spreads them evenly
        const float dist = static_cast<float>(phase) * at.rect.w / 2;
        const SDL_FRect target{cx + static_cast<float>(std::cos(angle)) * dist - size / 2,
                               cy + static_cast<float>(std::sin(angle)) * dist - size / 2, size,
                               size};
        SDL_SetTextureAlphaMod(texture, Channel(static_cast<float>(1 - phase) * at.alpha));
        SDL_RenderCopyF(renderer_, texture, nullptr, &target);
    }
}

// Each particle flies out from the centre on its own angle, then, from its share of the
// attractor's delay on, into the attractor, faster with its maximum speed; it vanishes there.
void SdlSceneRenderer::DrawAttractedBurst(const ParticleEffect& effect, SDL_Texture* texture,
                                          Vec2 centre, float size, const Placement& at,
                                          double now) {
    // A negative start time means that the burst has not begun.
    if (effect.startedAt < 0) {
        return;
    }
    const ParticleAttractor& pull = *effect.attractor->particleAttractor;
    const Rect target = effect.attractor->rectTransform().WorldRect();
    const Vec2 canvas = RectTransform::RootSize();
    const Vec2 sink{offsetX_ + target.Center().x * scale_,
                    offsetY_ + (canvas.y - target.Center().y) * scale_};
    // Time since the start in units of the duration. It is not capped, as a slow particle may
    // still be in flight after 1.
    const double t = (now - effect.startedAt) / std::max(0.1f, effect.duration);
    for (int i = 0; i < effect.count; ++i) {
        const double share = static_cast<double>(i) / std::max(1, effect.count);
        // Later particles wait longer: with a rate of 0.5 and 4 particles the delays run from 0.5
        // * 0.6 = 0.3 to 0.5 * 0.9 = 0.45. The limit of 0.9 keeps 1 - delay above zero for the
        // division below.
        const double delay =
            std::clamp(static_cast<double>(pull.delayRate), 0.0, 0.9) * (0.6 + 0.4 * share);
        const double angle = 2.399963 * i;
        // Grows from 0 to 1 during the delay and then stays there, so the flight starts where the
        // spreading stopped.
        const double out = std::min(t, delay) / std::max(delay, 1e-3);
        const float dist = static_cast<float>(out) * at.rect.w / 2;
        const Vec2 start{centre.x + static_cast<float>(std::cos(angle)) * dist,
                         centre.y + static_cast<float>(std::sin(angle)) * dist};
        // Zero until the delay is over. With delay 0.3 and speed 2, a particle arrives at t =
        // 0.65, since 0.35 / 0.7 * 2 = 1; at speed 1 it arrives at t = 1.
        const double flight =
            std::max(0.0, t - delay) / (1 - delay) * std::max(0.1f, pull.maxSpeed);
        if (flight >= 1) {
            continue;
        }
        // Squaring makes the particle speed up: halfway through its flight it has covered a
        // quarter of the distance.
        const float ease = static_cast<float>(flight * flight);
        const SDL_FRect place{start.x + (sink.x - start.x) * ease - size / 2,
                              start.y + (sink.y - start.y) * ease - size / 2, size, size};
        SDL_SetTextureAlphaMod(texture, Channel(at.alpha));
        SDL_RenderCopyF(renderer_, texture, nullptr, &place);
    }
}

}  // namespace lumika
