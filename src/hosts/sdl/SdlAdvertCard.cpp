/*
 * Paints the advert card from SDL geometry and cached text textures, and skips the work when the
 * same look is already on the output. Draw compares the wanted look with drawn_, then sets the
 * scale and offsets by which At turns canvas units into pixels; the drawing helpers read those, so
 * they run only after that step. Texts are kept as textures by point size and string, and fonts by
 * point size, until the output's size changes or the card is destroyed. A disc is a rounded
 * rectangle whose radius is half its side, so both shapes share one smooth-edged fan.
 */
#include "hosts/sdl/SdlAdvertCard.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "hosts/sdl/AdvertStandIn.h"
#include "platform/Log.h"

namespace lumika {

namespace {

constexpr float kCanvasWidth = 1290;
constexpr float kCanvasHeight = 2796;

// The close control where AdvertStandIn takes its taps, from the top-left here.
constexpr float kCloseX = AdvertStandIn::kCloseCentre.x;
constexpr float kCloseY = kCanvasHeight - AdvertStandIn::kCloseCentre.y;
constexpr float kCloseRadius = AdvertStandIn::kCloseRadius;

constexpr SDL_Color kTop{0x3d, 0x13, 0x7d, 255};
constexpr SDL_Color kMiddle{0x2a, 0x0a, 0x62, 255};
constexpr SDL_Color kBottom{0x16, 0x04, 0x38, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kLavender{0xe3, 0xc8, 0xff, 255};
constexpr SDL_Color kInk{0x3c, 0x1e, 0x66, 255};  // the dark purple of the game's button texts

SDL_Vertex Vertex(SDL_FPoint p, SDL_Color c) {
    return {p, c, {0, 0}};
}

// `t` must stay within 0 and 1 so that the rounded result fits a Uint8. The difference y - x is
// taken as int, so going to a darker channel works too: 61 towards 42 at 0.5 gives 51.5, rounded
// to 52.
SDL_Color Mix(SDL_Color a, SDL_Color b, float t) {
    const auto channel = [t](Uint8 x, Uint8 y) {
        return static_cast<Uint8>(std::lround(static_cast<float>(x) + (y - x) * t));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

// The background at a height of the canvas. Shapes are drawn opaque in a colour mixed over it:
// SDL draws the shared edges of a fan's triangles twice, which shows through a translucent fill.
SDL_Color BackgroundAt(float y) {
    // At y 1480, behind the countdown, t is about 0.529, which is past the middle colour: (0.529 -
    // 0.45) / 0.55 puts it about 14 % of the way from kMiddle to kBottom, or (39, 9, 92).
    const float t = y / kCanvasHeight;
    return t < 0.45f ? Mix(kTop, kMiddle, t / 0.45f) : Mix(kMiddle, kBottom, (t - 0.45f) / 0.55f);
}

}  // namespace

SdlAdvertCard::SdlAdvertCard(SDL_Renderer* renderer, std::optional<std::filesystem::path> font)
    : renderer_(renderer), font_(std::move(font)) {}

// The textures belong to the renderer and the fonts to SDL_ttf, so the card has to go before the
// renderer is destroyed and before TTF_Quit.
SdlAdvertCard::~SdlAdvertCard() {
    ForgetTexts();
}

// A null entry records a text or font that could not be made, so there is nothing to free for it.
// font_ is left as it is: once opening it has failed, a new output size does not try it again.
void SdlAdvertCard::ForgetTexts() {
    for (auto& [key, texture] : texts_) {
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

SDL_FPoint SdlAdvertCard::At(float x, float y) const {
    return {offsetX_ + x * scale_, offsetY_ + y * scale_};
}

bool SdlAdvertCard::Draw(int secondsLeft) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const Look look{secondsLeft, w, h};
    // An empty drawn_ equals no look, so the first Draw and the one after Forget go on to paint.
    if (drawn_ == look) {
        return false;
    }
    // Kept apart from drawn_ so that a Forget at an unchanged size still reuses the rendered
    // texts.
    if (w != width_ || h != height_) {
        ForgetTexts();  // text sizes follow the scale
        width_ = w;
        height_ = h;
    }
    // The smaller ratio makes the whole canvas fit, and the offsets centre it. An output of 1080 ×
    // 1920 gives min(0.837, 0.687) = 0.687, a card about 886 pixels wide and 97 pixels free on
    // either side.
    scale_ = std::min(static_cast<float>(w) / kCanvasWidth, static_cast<float>(h) / kCanvasHeight);
    offsetX_ = (static_cast<float>(w) - kCanvasWidth * scale_) / 2;
    offsetY_ = (static_cast<float>(h) - kCanvasHeight * scale_) / 2;

    // A clip rectangle left by earlier drawing would cut the card off, which has to cover the
    // whole output.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Background();
    const float cx = kCanvasWidth / 2;
    RoundedRect(70, 120, 300, 100, 50, Mix(BackgroundAt(170), kWhite, 0.16f));
    Text("Реклама", 220, 170, 52, 280, kWhite);
    // The larger disc goes first, so 5 units of it remain visible as a ring round the close
    // control.
    Disc(kCloseX, kCloseY, kCloseRadius + 5, {0xdc, 0xc4, 0xff, 255});
    Disc(kCloseX, kCloseY, kCloseRadius, {0x8a, 0x42, 0xec, 255});
    Text("×", kCloseX, kCloseY - 6, 110, 140, kWhite);

    Text("Спасибо, что играете\nв Лумику!", cx, 820, 84, 1100, kWhite);
    const float dy = 1480;
    Disc(cx, dy, 330, Mix(BackgroundAt(dy), kWhite, 0.07f));
    // This dark disc lies 12 units lower than the golden one painted over it, so only a crescent
    // shows beneath the coin.
    Disc(cx, dy + 12, 250, {0x8e, 0x50, 0x06, 255});
    Disc(cx, dy, 250, {0xf7, 0xb9, 0x2e, 255});
    Disc(cx, dy, 205, {0xff, 0xd9, 0x57, 255});
    if (secondsLeft > 0) {
        Text(std::to_string(secondsLeft), cx, dy, 300, 400, kInk);
        Text("Досмотрите до конца,\nчтобы получить награду", cx, 1960, 60, 1100, kLavender);
    } else {
        Text("Готово!", cx, dy, 96, 400, kInk);
        Text("Закройте рекламу,\nчтобы забрать награду", cx, 1960, 60, 1100, kLavender);
    }
    drawn_ = look;
    return true;
}

void SdlAdvertCard::Background() {
    // The whole output, letterbox too: top to the middle colour at 45 %, then to the bottom.
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    // The split must match the 0.45 in BackgroundAt, or the shapes mixed over the background no
    // longer suit the colour behind them.
    const float mid = At(0, kCanvasHeight * 0.45f).y;
    const SDL_Vertex v[] = {Vertex({0, 0}, kTop),      Vertex({w, 0}, kTop),
                            Vertex({0, mid}, kMiddle), Vertex({w, mid}, kMiddle),
                            Vertex({0, h}, kBottom),   Vertex({w, h}, kBottom)};
    const int indices[] = {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4};
    SDL_RenderGeometry(renderer_, nullptr, v, 6, indices, 12);
}

void SdlAdvertCard::Disc(float cx, float cy, float r, SDL_Color color) {
    RoundedRect(cx - r, cy - r, 2 * r, 2 * r, r, color);
}

void SdlAdvertCard::RoundedRect(float x, float y, float w, float h, float r, SDL_Color color) {
    // A fan round the centre through each corner's arc, and a rim a pixel wide that fades out,
    // so the edge is smooth.
    constexpr int kSteps = 16;
    constexpr float kPi = 3.14159265f;
    // A radius over half a side would make the corner arcs cross, so it is cut down to fit.
    r = std::min({r, w / 2, h / 2});
    // One output pixel in canvas units: at a scale of 0.5 the rim is 2 units wide.
    const float feather = 1 / scale_;
    const SDL_FPoint corners[] = {
        {x + w - r, y + r}, {x + r, y + r}, {x + r, y + h - r}, {x + w - r, y + h - r}};
    // The same colour with no alpha, so the rim fades without shifting towards black.
    const SDL_Color clear{color.r, color.g, color.b, 0};
    std::vector<SDL_Vertex> v{Vertex(At(x + w / 2, y + h / 2), color)};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= kSteps; ++i) {
            // The angle runs on from 0 to a full negative turn, a quarter for each corner. With y
            // pointing down this goes from the right over the top, which is why the corners are
            // listed top right, top left, bottom left, bottom right.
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
        // The modulo closes the outline: with 4 × 17 = 68 points, the last one (k = 67, vertex
        // 135) joins up with vertex 1 again.
        const int next = 1 + 2 * ((k + 1) % points);
        // One triangle fills from the centre to the edge, and two more make the rim's quad between
        // this point and the next.
        indices.insert(indices.end(),
                       {0, edge, next, edge, edge + 1, next + 1, edge, next + 1, next});
    }
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

SDL_Texture* SdlAdvertCard::TextTexture(const std::string& text, int points, int wrapPixels) {
    // The wrap width is not in the key, so one string at one point size must be asked for with a
    // single wrap width; another would get the first texture back.
    const auto key = std::make_pair(points, text);
    if (auto it = texts_.find(key); it != texts_.end()) {
        return it->second;
    }
    TTF_Font*& font = fonts_[points];
    if (font == nullptr && font_) {
        font = TTF_OpenFont(font_->c_str(), points);
        if (font == nullptr) {
            Log::Line("the advert card has no font: " + std::string(TTF_GetError()));
            // Dropping the path stops further attempts, so the failure is logged once and the card
            // goes on with its shapes alone.
            font_.reset();
        }
    }
    SDL_Texture* texture = nullptr;
    if (font != nullptr) {
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
#endif
        // Rendered in white because Text tints the texture by colour modulation, which multiplies;
        // one texture then serves any colour.
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
                font, text.c_str(), kWhite, static_cast<Uint32>(std::max(1, wrapPixels)))) {
            texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
    }
    // A null texture is stored as well, so a text that failed is not rendered again on each Draw.
    texts_.emplace(key, texture);
    return texture;
}

void SdlAdvertCard::Text(const std::string& text, float cx, float cy, float size, float wrap,
                         SDL_Color color) {
    const int points = std::max(6, static_cast<int>(std::lround(size * scale_)));
    SDL_Texture* texture = TextTexture(text, points, static_cast<int>(std::lround(wrap * scale_)));
    if (texture == nullptr) {
        return;
    }
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const SDL_FPoint c = At(cx, cy);
    const SDL_FRect target{c.x - static_cast<float>(tw) / 2, c.y - static_cast<float>(th) / 2,
                           static_cast<float>(tw), static_cast<float>(th)};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyF(renderer_, texture, nullptr, &target);
}

}  // namespace lumika
