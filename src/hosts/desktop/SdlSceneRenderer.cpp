/*
 * Turns a scene into a flat list of draw items each frame and paints no more of it than the
 * renderer allows. Draw fits the canvas to the output, lets List fill next_, then paints
 * everything, nothing, or just the changed regions over a cached layer, and finally swaps next_
 * into shown_ for the next comparison. The layer holds the first layerCount_ items of shown_, so
 * the two must change together. DrawView paints a camera's view through the same list and makes
 * the next Draw start afresh.
 */
#include "hosts/desktop/SdlSceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/scene/DrawOrder.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"

namespace lumika {

namespace {

// How many opacities a fading particle is drawn with.
constexpr int kFadeLevels = 16;

Uint8 Channel(float value) {
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 128.
    return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Where a texture of size (w, h) goes inside `box` for an alignment (0, 0.5 or 1 per axis;
// y counts from the top here).
SDL_FRect Align(const SDL_FRect& box, float w, float h, Alignment alignment) {
    // The alignment's number counts three columns to a row: 5 gives fx 1 and fy 0.5, the right
    // edge at middle height. A texture larger than the box gets a negative offset and hangs over
    // it.
    const int i = static_cast<int>(alignment);
    const float fx = static_cast<float>(i % 3) / 2.0f;
    const float fy = static_cast<float>(i / 3) / 2.0f;
    return {box.x + (box.w - w) * fx, box.y + (box.h - h) * fy, w, h};
}

// SDL's software renderer draws into a surface, which keeps its pixels between presents.
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // When the renderer cannot be queried it counts as not keeping its pixels, which leads to
    // whole frames.
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Frames items above the cached layer stay unchanged before the layer takes them in: long
// enough that a look changing every few frames stays above it.
constexpr int kSettleFrames = 10;

// Under the scene and in the bars beside it; whole frames and the layer both start from it, so
// they give the same picture.
constexpr SDL_Color kClear{12, 4, 24, 255};

}  // namespace

// Whether the output keeps its pixels is asked once, here, and decides between painting regions
// and painting whole frames. outputFormat is the pixel format the layer is made with.
SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer, const Resources& resources,
                                   Uint32 outputFormat)
    : renderer_(renderer),
      resources_(resources),
      textures_(renderer),
      outputFormat_(outputFormat),
      retained_(IsSoftware(renderer)) {}

// SDL frees a renderer's textures along with it, so this has to run while the renderer still
// exists.
SdlSceneRenderer::~SdlSceneRenderer() {
    if (layer_ != nullptr) {
        SDL_DestroyTexture(layer_);
    }
}

// Marking the output invalid makes the next Draw paint in full even if its list equals the last.
// Switching on again after a failed layer creation also tries the layer once more.
void SdlSceneRenderer::SetCaching(bool on) {
    caching_ = on;
    invalid_ = true;
    // Frames drawn whole meanwhile did not keep the layer up to date.
    shown_.clear();
    layerCount_ = 0;
}

// Fits the whole canvas again each frame, since FitView's results may still be those of a camera's
// view. Returns whether the size differs from the last one noted; DrawView zeroes the width so
// that this reports a change.
bool SdlSceneRenderer::UpdateViewport() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const Vec2 canvas = RectTransform::RootSize();
    FitView({0, 0, canvas.x, canvas.y}, w, h);
    const bool resized = w != outputWidth_ || h != outputHeight_;
    outputWidth_ = w;
    outputHeight_ = h;
    return resized;
}

void SdlSceneRenderer::FitView(const Rect& view, int w, int h) {
    // The smaller ratio lets the whole view fit. A 1000 × 2000 view on an 800 × 1000 output gets
    // scale 0.5, offsetX_ 150 and offsetY_ 0, so bars are left at the sides. The view needs a
    // width and height above zero.
    scale_ = std::min(static_cast<float>(w) / view.width, static_cast<float>(h) / view.height);
    offsetX_ = (static_cast<float>(w) - view.width * scale_) / 2 - view.x * scale_;
    offsetY_ = (static_cast<float>(h) - view.height * scale_) / 2;
    // Layout y counts upwards and screen y downwards, so heights are measured from the view's top
    // edge; view.x is already taken off in offsetX_.
    viewTop_ = view.y + view.height;
}

// Undoes the canvas fit of UpdateViewport. The point is filled in even when it lies outside the
// canvas and the answer is false; the edges count as inside.
bool SdlSceneRenderer::ToLayout(int x, int y, Vec2& point) const {
    const Vec2 canvas = RectTransform::RootSize();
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
        // Collected from the object up to the root, then walked backwards.
        chain.push_back(o);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const TweenPose pose = tweens.PoseOf(**it, now);
        if (pose.scale != 1 || pose.offset.x != 0 || pose.offset.y != 0) {
            const Vec2 c = (*it)->rectTransform().WorldRect().Center();
            // Scaling is about the centre of the element that carries the pose, so children move
            // with their parent: with centre 100 and scale 2, a child at x 120, 40 wide, goes to x
            // 140, 80 wide. The offset comes after and is not scaled by this pose.
            r = {c.x + (r.x - c.x) * pose.scale + pose.offset.x,
                 c.y + (r.y - c.y) * pose.scale + pose.offset.y, r.width * pose.scale,
                 r.height * pose.scale};
        }
        alpha *= pose.alpha;
        rotation += pose.rotation;
    }
    // r.y is the bottom edge in layout units, so the top on screen comes from r.y + r.height: with
    // viewTop_ 2000, a box at y 1900 of height 100 starts at offsetY_.
    return {{offsetX_ + r.x * scale_, offsetY_ + (viewTop_ - r.y - r.height) * scale_,
             r.width * scale_, r.height * scale_},
            alpha,
            rotation};
}

// The order of next_ is the painting order: objects as given, and within one its image, then
// particles, then text. Comparing frames and filling the layer both rest on that order.
void SdlSceneRenderer::List(const std::vector<GameObject*>& objects, const TweenPlayer& tweens,
                            double now) {
    // After the swap in Draw this still holds an older frame's items.
    next_.clear();
    for (const GameObject* object : objects) {
        const Placement at = Place(*object, tweens, now);
        if (at.alpha <= 0.001f) {
            continue;
        }
        if (object->image && object->image->enabled) {
            ListImage(*object, at);
        }
        if (object->particleEffect) {
            ListParticles(*object, at, now);
        }
        if (object->text && object->text->enabled) {
            ListText(*object, at);
        }
    }
}

void SdlSceneRenderer::ListImage(const GameObject& object, const Placement& at) {
    const Image& image = *object.image;
    const Color& c = image.color;
    const auto file = image.sprite.empty() ? std::nullopt : resources_.SpriteFile(image.sprite);
    DrawItem item;
    item.object = &object;
    item.part = DrawItem::kImagePart;
    item.color = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * at.alpha)};
    if (item.color.a == 0) {
        return;  // blending at alpha 0 leaves every pixel as it was
    }
    if (!file) {
        if (!image.sprite.empty()) {
            return;  // a sprite that does not exist shows nothing
        }
        item.kind = DrawItem::Kind::Fill;
        item.rect = at.rect;
        next_.push_back(item);
        return;
    }
    SDL_FRect target = at.rect;
    SDL_Texture* texture = textures_.Image(*file, static_cast<int>(std::lround(target.w)),
                                           static_cast<int>(std::lround(target.h)));
    if (texture == nullptr) {
        return;
    }
    // The real size is asked for because the aspect fit and ClipSafe both depend on it.
    SDL_QueryTexture(texture, nullptr, nullptr, &item.textureWidth, &item.textureHeight);
    if (image.preserveAspect) {
        const float tw = static_cast<float>(item.textureWidth);
        const float th = static_cast<float>(item.textureHeight);
        // A 50 × 50 texture in a 200 × 100 target gets the smaller ratio, 2, and is drawn 100 ×
        // 100 in the middle.
        const float fit = std::min(target.w / tw, target.h / th);
        target = Align(target, tw * fit, th * fit, Alignment::MiddleCenter);
    }
    item.texture = texture;
    item.rect = target;
    // Layout angles turn counter-clockwise; the screen's turn clockwise.
    item.angle = -at.rotation;
    // SDL draws a turn by a whole number of rounds as an unturned copy.
    item.kind = static_cast<int>(item.angle / 360) == item.angle / 360
                    ? DrawItem::Kind::Copy
                    : DrawItem::Kind::CopyRotated;
    next_.push_back(item);
}

void SdlSceneRenderer::ListText(const GameObject& object, const Placement& at) {
    const Text& text = *object.text;
    const auto font = resources_.FontFile(text.font);
    if (!font || text.text.empty()) {
        return;
    }
    // A text in a scaled element is as much smaller as the element.
    const float size = text.fontSize * object.rectTransform().WorldScale().y * scale_;
    // The size includes the output's scale, so letters are made at their screen size instead of
    // being stretched: font size 40 at scale 0.5 and world scale 1 asks for 20 points. Six is the
    // least.
    const int points = std::max(6, static_cast<int>(std::lround(size)));
    SDL_Texture* texture =
        textures_.Text(*font, points, text.text, std::max(1, static_cast<int>(at.rect.w)),
                       static_cast<int>(text.align) % 3);
    if (texture == nullptr) {
        return;
    }
    DrawItem item;
    item.object = &object;
    item.part = DrawItem::kTextPart;
    item.kind = DrawItem::Kind::Copy;
    item.texture = texture;
    SDL_QueryTexture(texture, nullptr, nullptr, &item.textureWidth, &item.textureHeight);
    // The rectangle takes the texture's own size, which makes a text clip-safe. A text larger than
    // its box hangs over the edges according to its alignment.
    item.rect = Align(at.rect, static_cast<float>(item.textureWidth),
                      static_cast<float>(item.textureHeight), text.align);
    const Color& c = text.color;
    item.color = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * at.alpha)};
    if (item.color.a != 0) {
        next_.push_back(item);
    }
}

// Keeps no state per particle: each position follows from the time and the particle's number, so a
// frame can be listed for any time.
void SdlSceneRenderer::ListParticles(const GameObject& object, const Placement& at, double now) {
    const ParticleEffect& effect = *object.particleEffect;
    const auto file = resources_.SpriteFile(effect.sprite);
    if (!file || effect.count <= 0) {
        return;
    }
    const float size = std::max(8.0f, std::min(at.rect.w, at.rect.h) / 5);
    SDL_Texture* texture = textures_.Image(*file, static_cast<int>(size), static_cast<int>(size));
    if (texture == nullptr) {
        return;
    }
    DrawItem item;
    item.object = &object;
    item.kind = DrawItem::Kind::Copy;
    item.texture = texture;
    SDL_QueryTexture(texture, nullptr, nullptr, &item.textureWidth, &item.textureHeight);
    const float cx = at.rect.x + at.rect.w / 2;
    const float cy = at.rect.y + at.rect.h / 2;
    if (effect.attractor != nullptr) {
        ListAttractedBurst(effect, item, {cx, cy}, size, at, now);
        return;
    }
    // The lower limit keeps the division by the period from meeting zero.
    const double period = std::max(0.1f, effect.duration);
    // Every particle starts in the effect's colour; its opacity is the start colour's times
    // its fading.
    const Color& start = effect.startColor;
    const SDL_Color tint{Channel(start.r), Channel(start.g), Channel(start.b), 255};
    for (int i = 0; i < effect.count; ++i) {
        // Each particle flies out on its own angle, fading, and starts again.
        const double phase = std::fmod(now / period + static_cast<double>(i) / effect.count, 1.0);
        const double angle = 2.399963 * i;  // the golden angle spreads them evenly
        const float dist = static_cast<float>(phase) * at.rect.w / 2;
        // The number stays with the particle from frame to frame, even when others are skipped, so
        // the comparison pairs it with itself.
        item.part = DrawItem::kParticlePart + i;
        item.rect = {cx + static_cast<float>(std::cos(angle)) * dist - size / 2,
                     cy + static_cast<float>(std::sin(angle)) * dist - size / 2, size, size};
        // A fading particle takes one of a few textures with its opacity baked in.
        const float opacity = static_cast<float>(1 - phase) * at.alpha * start.a;
        // Opacity 0.5 becomes level 8 of 16. Below 1/32 it rounds to 0 and the particle is left
        // out. The steps limit how many textures one sprite needs at a given size.
        const Uint8 level = static_cast<Uint8>(std::lround(opacity * kFadeLevels));
        if (level == 0) {
            continue;
        }
        item.texture = textures_.Image(*file, static_cast<int>(size), static_cast<int>(size),
                                       Channel(static_cast<float>(level) / kFadeLevels));
        item.color = tint;
        next_.push_back(item);
    }
}

// Each particle flies out from the centre on its own angle, then, from its share of the
// attractor's delay on, into the attractor, faster with its maximum speed; it vanishes there.
void SdlSceneRenderer::ListAttractedBurst(const ParticleEffect& effect, DrawItem item, Vec2 centre,
                                          float size, const Placement& at, double now) {
    // A negative start time means the burst has not begun.
    if (effect.startedAt < 0) {
        return;
    }
    // The attractor object must carry a particleAttractor; it is used without a check.
    const ParticleAttractor& pull = *effect.attractor->particleAttractor;
    const Vec2 target = effect.attractor->rectTransform().WorldRect().Center();
    const Vec2 sink{offsetX_ + target.x * scale_, offsetY_ + (viewTop_ - target.y) * scale_};
    // Time as a share of the duration, running past 1 until every particle has arrived.
    const double t = (now - effect.startedAt) / std::max(0.1f, effect.duration);
    item.color.a = Channel(at.alpha);
    for (int i = 0; i < effect.count; ++i) {
        const double share = static_cast<double>(i) / std::max(1, effect.count);
        // With a delay rate of 0.5 and 10 particles, the first waits until 0.3 and the sixth until
        // 0.4, so they leave one after another. The clamp keeps the delay under 1, so the division
        // by 1 - delay below holds.
        const double delay =
            std::clamp(static_cast<double>(pull.delayRate), 0.0, 0.9) * (0.6 + 0.4 * share);
        const double angle = 2.399963 * i;
        // Grows to 1 just as the delay ends, and holds there as the start of the flight. With no
        // delay it stays 0 and the particle leaves from the centre.
        const double out = std::min(t, delay) / std::max(delay, 1e-3);
        const float dist = static_cast<float>(out) * at.rect.w / 2;
        const Vec2 start{centre.x + static_cast<float>(std::cos(angle)) * dist,
                         centre.y + static_cast<float>(std::sin(angle)) * dist};
        // At t 0.65 with delay 0.3 this is 0.35 / 0.7 = 0.5 at speed 1; at speed 2 it is 1 and the
        // particle is gone.
        const double flight =
            std::max(0.0, t - delay) / (1 - delay) * std::max(0.1f, pull.maxSpeed);
        if (flight >= 1) {
            continue;
        }
        // Squared, so a particle sets off slowly and speeds up: halfway in time it has covered a
        // quarter of the way.
        const float ease = static_cast<float>(flight * flight);
        item.part = DrawItem::kParticlePart + i;
        item.rect = {start.x + (sink.x - start.x) * ease - size / 2,
                     start.y + (sink.y - start.y) * ease - size / 2, size, size};
        if (item.color.a != 0) {
            next_.push_back(item);
        }
    }
}

// Draws one item to whatever target and clip are set. Fills also use the renderer's blend mode,
// which callers set to blending beforehand; otherwise a see-through fill would cover what lies
// under it.
void SdlSceneRenderer::Issue(const DrawItem& item) {
    const SDL_Color& c = item.color;
    if (item.kind == DrawItem::Kind::Fill) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &item.rect);
        return;
    }
    // Every item sets all of its texture's state: items are drawn again out of their frame.
    SDL_SetTextureColorMod(item.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(item.texture, c.a);
    // The null centre turns the texture about the middle of its rectangle, as Bounds assumes.
    SDL_RenderCopyExF(renderer_, item.texture, nullptr, &item.rect, item.angle, nullptr,
                      SDL_FLIP_NONE);
}

void SdlSceneRenderer::DrawWhole() {
    SDL_SetRenderDrawColor(renderer_, kClear.r, kClear.g, kClear.b, kClear.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawItem& item : next_) {
        Issue(item);
    }
}

// Returns false when the output already shows this frame and nothing was painted. The list is
// built in either case, since comparing it is how that is known.
bool SdlSceneRenderer::Draw(const Scene& scene, const TweenPlayer& tweens, double now) {
    const bool resized = UpdateViewport();
    List(DrawOrder(scene), tweens, now);
    bool drew = true;
    if (!caching_) {
        DrawWhole();
    } else if (retained_) {
        drew = DrawThroughLayer(resized);
    } else {
        // Without kept pixels there is nothing to patch, so the frame is drawn whole or not at
        // all. The lists' lengths are compared too, so an item that went away counts.
        const bool same = std::equal(next_.begin(), next_.end(), shown_.begin(), shown_.end(),
                                     [](const DrawItem& a, const DrawItem& b) {
                                         return a.SameIdentity(b) && a.SameLook(b);
                                     });
        drew = invalid_ || resized || !same;
        if (drew) {
            DrawWhole();
        }
    }
    invalid_ = false;
    // shown_ must describe the picture on the output, so this comes after the painting, which
    // reads both lists.
    shown_.swap(next_);
    textures_.EndFrame();
    return drew;
}

void SdlSceneRenderer::DrawView(GameObject& camera) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    FitView(camera.rectTransform().WorldRect(), w, h);
    // Nothing has been started on this player, and the time is 0, so the view does not depend on
    // the running game.
    const TweenPlayer still;
    List(DrawOrder(camera), still, 0);
    const SDL_Color clear = camera.camera ? SDL_Color{Channel(camera.camera->background.r),
                                                      Channel(camera.camera->background.g),
                                                      Channel(camera.camera->background.b), 255}
                                          : kClear;
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawItem& item : next_) {
        Issue(item);
    }
    // shown_ is left alone; the size change and invalid_ below keep the next Draw from relying on
    // it for the output.
    next_.clear();
    // The scene's next frame is placed on the canvas again, and drawn whole.
    outputWidth_ = 0;
    invalid_ = true;
}

// Keeps the output equal to the layer with the items from layerCount_ on drawn over it. Returns
// whether it painted.
bool SdlSceneRenderer::DrawThroughLayer(bool resized) {
    if (resized || layer_ == nullptr) {
        if (layer_ != nullptr) {
            SDL_DestroyTexture(layer_);
        }
        layer_ = SDL_CreateTexture(renderer_, outputFormat_, SDL_TEXTUREACCESS_TARGET,
                                   std::max(1, outputWidth_), std::max(1, outputHeight_));
        // With caching off, later calls to Draw go straight to DrawWhole and do not fail here
        // again.
        if (layer_ == nullptr) {
            Log::Line(std::string("no cached layer, every frame is drawn whole: ") +
                      SDL_GetError());
            caching_ = false;
            DrawWhole();
            return true;
        }
        // Copying the layer must replace the old pixels, not blend with them; that is what wipes
        // away an item that moved.
        SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
        shown_.clear();
        layerCount_ = 0;
    }
    const SDL_Rect whole{0, 0, outputWidth_, outputHeight_};
    // The layer is good only if each item in it is still the same, in the same place in the list.
    // The length checks come first because the comparison reads layerCount_ items from both lists.
    const bool layerHolds =
        !shown_.empty() && layerCount_ <= shown_.size() && layerCount_ <= next_.size() &&
        std::equal(next_.begin(), next_.begin() + static_cast<std::ptrdiff_t>(layerCount_),
                   shown_.begin(), [](const DrawItem& a, const DrawItem& b) {
                       return a.SameIdentity(b) && a.SameLook(b);
                   });
    const DrawListChange change = CompareDrawLists(shown_, next_, layerHolds ? layerCount_ : 0);
    if (!layerHolds) {
        // Something under the first moving item changed: the layer is drawn again up to the
        // first item that changed this frame.
        layerCount_ = change.firstChanged;
        settledFrames_ = 0;
        settledCount_ = next_.size();
        DrawLayer(0, layerCount_, true);
        DrawRegions({whole});
        return true;
    }
    if (change.firstChanged > layerCount_) {
        ++settledFrames_;
        // The lowest value of the run is kept: with 4 items in the layer and first changes at 9, 7
        // and 8, items 4 to 6 have stayed put throughout.
        settledCount_ = std::min(settledCount_, change.firstChanged);
    } else {
        settledFrames_ = 0;
        settledCount_ = next_.size();
    }
    // Still frames have already been counted above, but the layer takes items in only on a frame
    // that paints anyway.
    if (change.areas.empty() && !invalid_) {
        return false;
    }
    if (settledFrames_ >= kSettleFrames && settledCount_ > layerCount_) {
        // The items above the layer that have stayed put go into it, so they are no longer
        // drawn again wherever something moves over them.
        DrawLayer(layerCount_, settledCount_, false);
        layerCount_ = settledCount_;
        settledFrames_ = 0;
        settledCount_ = next_.size();
    }
    if (invalid_) {
        // The layer itself is still good here; only the output has to be filled again.
        DrawRegions({whole});
    } else {
        // Just the items above the layer can force a region to grow: those inside it are copied
        // pixel for pixel, so clipping does not alter them.
        DrawRegions(RedrawRegions(change.areas, next_, layerCount_, outputWidth_, outputHeight_));
    }
    return true;
}

// Paints items `from` to `to` of next_ into the layer. Without `clear`, `from` must be the number
// of items already in it, or some would be missing or blended twice. Callers update layerCount_
// themselves.
void SdlSceneRenderer::DrawLayer(size_t from, size_t to, bool clear) {
    SDL_SetRenderTarget(renderer_, layer_);
    if (clear) {
        SDL_SetRenderDrawColor(renderer_, kClear.r, kClear.g, kClear.b, kClear.a);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (size_t i = from; i < to; ++i) {
        Issue(next_[i]);
    }
    // Back to the output, where the regions are drawn next.
    SDL_SetRenderTarget(renderer_, nullptr);
}

void SdlSceneRenderer::DrawRegions(const std::vector<SDL_Rect>& regions) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const SDL_Rect& region : regions) {
        SDL_RenderSetClipRect(renderer_, &region);
        // Source and destination are the same rectangle, so the layer is copied unscaled and wipes
        // the region before items are drawn over it.
        SDL_RenderCopy(renderer_, layer_, &region, &region);
        // Every item above the layer that reaches the region is drawn, changed or not, because the
        // copy has just covered it; list order keeps overlaps right.
        for (size_t i = layerCount_; i < next_.size(); ++i) {
            const SDL_Rect bounds = next_[i].Bounds();
            if (SDL_HasIntersection(&bounds, &region) == SDL_TRUE) {
                Issue(next_[i]);
            }
        }
    }
    // The clip stays set on the renderer and would cut off whatever is drawn next.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace lumika
