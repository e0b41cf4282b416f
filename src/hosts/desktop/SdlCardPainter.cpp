/*
 * Draws cards of gradients, rounded shapes, text and pictures in canvas units, scaled to fit the
 * output and centred. Begin must run before the other drawing calls, because it sets the scale and
 * offsets they all use and drops cached text when the output size changes. Discs are rounded
 * rectangles, and shapes go to SDL as triangles. Texts become textures kept by point size and
 * string, so a repeated text is laid out once.
 */
#include "hosts/desktop/SdlCardPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Log.h"

namespace lumika {

namespace {

constexpr SDL_Color kTop{0x3d, 0x13, 0x7d, 255};
constexpr SDL_Color kMiddle{0x2a, 0x0a, 0x62, 255};
constexpr SDL_Color kBottom{0x16, 0x04, 0x38, 255};

SDL_Vertex Vertex(SDL_FPoint p, SDL_Color c) {
    return {p, c, {0, 0}};
}

}  // namespace

SdlCardPainter::SdlCardPainter(SDL_Renderer* renderer, std::optional<std::filesystem::path> font)
    : renderer_(renderer), font_(std::move(font)) {}

// Textures and fonts are released here, so the renderer and SDL_ttf must still be alive when the
// painter goes.
SdlCardPainter::~SdlCardPainter() {
    ForgetTexts();
}

void SdlCardPainter::ForgetTexts() {
    for (auto& [key, texture] : texts_) {
        // Failed texts and fonts are cached as null, so both loops skip those entries.
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
    texts_.clear();
    for (auto& [points, font] : fonts_) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    fonts_.clear();
}

SDL_FPoint SdlCardPainter::At(float x, float y) const {
    return {offsetX_ + x * scale_, offsetY_ + y * scale_};
}

std::pair<int, int> SdlCardPainter::Begin() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w != width_ || h != height_) {
        ForgetTexts();  // text sizes follow the scale
        width_ = w;
        height_ = h;
    }
    // The smaller ratio keeps the whole canvas visible. An output as high as the canvas and twice
    // as wide gives scale 1 and an offsetX_ of half the canvas width.
    scale_ = std::min(static_cast<float>(w) / kCanvasWidth, static_cast<float>(h) / kCanvasHeight);
    offsetX_ = (static_cast<float>(w) - kCanvasWidth * scale_) / 2;
    offsetY_ = (static_cast<float>(h) - kCanvasHeight * scale_) / 2;
    // Clip and blend mode are renderer state that stays set between drawings, so a clip left by
    // other drawing would cut the card.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return {w, h};
}

SDL_Color SdlCardPainter::Mix(SDL_Color a, SDL_Color b, float t) {
    const auto channel = [t](Uint8 x, Uint8 y) {
        // The difference is taken as int, so it may be negative: from 200 to 100 at 0.5 gives 150.
        // Keep t within 0 to 1, or the result can leave the byte's range.
        return static_cast<Uint8>(std::lround(static_cast<float>(x) + (y - x) * t));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

// Shapes are drawn opaque in a colour mixed over the background: SDL draws the shared edges of
// a fan's triangles twice, which shows through a translucent fill.
SDL_Color SdlCardPainter::BackgroundAt(float y) {
    const float t = y / kCanvasHeight;
    // Each part is stretched to its own 0 to 1: t = 0.725 lies 0.275 into the lower 0.55, halfway
    // from middle to bottom.
    return t < 0.45f ? Mix(kTop, kMiddle, t / 0.45f) : Mix(kMiddle, kBottom, (t - 0.45f) / 0.55f);
}

void SdlCardPainter::Background() {
    // The whole output, letterbox too: top to the middle colour at 45 %, then to the bottom.
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    // Taken through At, so the middle colour keeps its level on the canvas when there are bars
    // above and below.
    const float mid = At(0, kCanvasHeight * 0.45f).y;
    const SDL_Vertex v[] = {Vertex({0, 0}, kTop),      Vertex({w, 0}, kTop),
                            Vertex({0, mid}, kMiddle), Vertex({w, mid}, kMiddle),
                            Vertex({0, h}, kBottom),   Vertex({w, h}, kBottom)};
    // Two triangles for each band; the bands share the middle pair of vertices, so no seam shows
    // between them.
    const int indices[] = {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4};
    SDL_RenderGeometry(renderer_, nullptr, v, 6, indices, 12);
}

void SdlCardPainter::Disc(float cx, float cy, float r, SDL_Color color) {
    // With r equal to half of both sides, the four corner centres coincide and the arcs close into
    // a circle.
    RoundedRect(cx - r, cy - r, 2 * r, 2 * r, r, color);
}

void SdlCardPainter::RoundedRect(float x, float y, float w, float h, float r, SDL_Color color) {
    // A fan round the centre through each corner's arc, and a rim a pixel wide that fades out,
    // so the edge is smooth.
    constexpr int kSteps = 16;
    constexpr float kPi = 3.14159265f;
    // A larger radius would make the corner arcs overlap.
    r = std::min({r, w / 2, h / 2});
    // One output pixel in canvas units: at scale 0.5 it is 2 units. The scale must not be zero.
    const float feather = 1 / scale_;
    const SDL_FPoint corners[] = {
        {x + w - r, y + r}, {x + r, y + r}, {x + r, y + h - r}, {x + w - r, y + h - r}};
    const SDL_Color clear{color.r, color.g, color.b, 0};
    std::vector<SDL_Vertex> v{Vertex(At(x + w / 2, y + h / 2), color)};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= kSteps; ++i) {
            // The arcs run from the right through the top, left and bottom, as y grows downwards.
            // The corners are listed in that same order, and the straight sides appear where one
            // arc's end joins the next arc's start.
            const float a = -kPi / 2 * static_cast<float>(c) -
                            kPi / 2 * static_cast<float>(i) / static_cast<float>(kSteps);
            const float dx = std::cos(a);
            const float dy = std::sin(a);
            v.push_back(Vertex(At(corners[c].x + r * dx, corners[c].y + r * dy), color));
            v.push_back(Vertex(
                At(corners[c].x + (r + feather) * dx, corners[c].y + (r + feather) * dy), clear));
        }
    }
    // Vertex 1 + 2k is the edge's k-th point, 2 + 2k the faded point beyond it.
    const int points = (static_cast<int>(v.size()) - 1) / 2;
    std::vector<int> indices;
    for (int k = 0; k < points; ++k) {
        const int edge = 1 + 2 * k;
        // The remainder joins the last point to the first; 4 corners of 17 points make 68.
        const int next = 1 + 2 * ((k + 1) % points);
        // One triangle of the fan, then two that fill the rim between this point and the next.
        indices.insert(indices.end(),
                       {0, edge, next, edge, edge + 1, next + 1, edge, next + 1, next});
    }
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

SDL_Texture* SdlCardPainter::TextTexture(const std::string& text, int points, int wrapPixels) {
    const auto key = std::make_pair(points, text);
    if (auto it = texts_.find(key); it != texts_.end()) {
        // This may be a null from an earlier failure, which is not tried again until the texts are
        // forgotten. The cache owns the texture, so callers must not destroy it.
        return it->second;
    }
    // A reference into the map, so the font opened below is stored for later texts of this size.
    TTF_Font*& font = fonts_[points];
    if (font == nullptr && font_) {
        font = TTF_OpenFont(font_->c_str(), points);
        if (font == nullptr) {
            Log::Line("the host's cards have no font: " + std::string(TTF_GetError()));
            // Dropping the path stops further attempts at other sizes, so the failure is logged
            // once.
            font_.reset();
        }
    }
    SDL_Texture* texture = nullptr;
    if (font != nullptr) {
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
#endif
        // Drawn in white because Text multiplies its colour in, so one texture serves every
        // colour.
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
                font, text.c_str(), kWhite, static_cast<Uint32>(std::max(1, wrapPixels)))) {
            texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
    }
    texts_.emplace(key, texture);
    return texture;
}

void SdlCardPainter::Text(const std::string& text, float cx, float cy, float size, float wrap,
                          SDL_Color color) {
    // Text is rendered at its final size: 52 at scale 0.5 asks for 26 points, and 8 would give 4
    // but is held at 6.
    const int points = std::max(6, static_cast<int>(std::lround(size * scale_)));
    SDL_Texture* texture = TextTexture(text, points, static_cast<int>(std::lround(wrap * scale_)));
    if (texture == nullptr) {
        return;
    }
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const SDL_FPoint c = At(cx, cy);
    // The texture is already in output pixels, so only its centre goes through At and its size is
    // not scaled again.
    const SDL_FRect target{c.x - static_cast<float>(tw) / 2, c.y - static_cast<float>(th) / 2,
                           static_cast<float>(tw), static_cast<float>(th)};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyF(renderer_, texture, nullptr, &target);
}

// Here x and y are the top left corner, not the centre as in Text, and the picture is stretched to
// w by h.
void SdlCardPainter::Picture(SDL_Texture* texture, float x, float y, float w, float h) {
    const SDL_FPoint at = At(x, y);
    const SDL_FRect target{at.x, at.y, w * scale_, h * scale_};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Colour and alpha factors stay on a texture between draws, so they are reset to show it
    // unchanged.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderCopyF(renderer_, texture, nullptr, &target);
}

}  // namespace lumika
