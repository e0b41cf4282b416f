/*
 * Loads pictures and renders texts into SDL textures, and keeps them in maps keyed by everything
 * that shapes their pixels. A lookup stamps the entry with the current frame number; EndFrame
 * advances that number and now and then destroys the textures whose stamp has grown too old.
 * Failures are stored as null entries, which the sweep leaves in place. The cache owns every
 * texture it returns, so callers must not destroy them, and must ask again each frame to keep them
 * alive.
 */
#include "hosts/desktop/SdlTextures.h"

#include <SDL_image.h>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/Log.h"

namespace lumika {

namespace {
// Sizes are rounded up so a size that moves by a pixel does not rasterize again.
int Bucket(int size) {
    // Rounds up to a multiple of 8, and never below 8: 33 and 40 both give 40, 41 gives 48, and 0
    // gives 8.
    return std::max(8, (size + 7) / 8 * 8);
}

// The surface with every pixel's alpha scaled by `opacity` (it takes the surface over).
SDL_Surface* Faded(SDL_Surface* surface, Uint8 opacity) {
    // RGBA32 names a byte order, not a packed integer, so alpha is the fourth byte of each pixel
    // on any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr || SDL_LockSurface(rgba) != 0) {
        return rgba;
    }
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch because SDL may pad them beyond four bytes per pixel.
        Uint8* row = static_cast<Uint8*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            Uint8& alpha = row[x * 4 + 3];
            // Adding 127 rounds to the nearest value: alpha 150 at opacity 200 is 30000 / 255,
            // about 117.6, and becomes 118 where plain division would give 117.
            alpha = static_cast<Uint8>((alpha * opacity + 127) / 255);
        }
    }
    SDL_UnlockSurface(rgba);
    return rgba;
}

template <typename Map>
size_t DestroyUnasked(Map& cache, std::uint64_t before) {
    size_t destroyed = 0;
    for (auto it = cache.begin(); it != cache.end();) {
        // A file or font that failed stays failed: its entry stays, so it is logged once.
        if (it->second.texture != nullptr && it->second.lastAsked < before) {
            SDL_DestroyTexture(it->second.texture);
            // erase returns the next entry; incrementing the erased iterator would be invalid.
            it = cache.erase(it);
            ++destroyed;
        } else {
            ++it;
        }
    }
    return destroyed;
}

// Counts real textures only, since the map's own size would include the failed entries.
template <typename Map>
size_t Held(const Map& cache) {
    return static_cast<size_t>(std::count_if(cache.begin(), cache.end(), [](const auto& entry) {
        return entry.second.texture != nullptr;
    }));
}
}  // namespace

// Must run while the renderer and SDL_ttf are still up: the textures belong to the one and the
// fonts to the other.
SdlTextures::~SdlTextures() {
    for (auto& [key, cached] : images_) {
        if (cached.texture != nullptr)
            SDL_DestroyTexture(cached.texture);
    }
    for (auto& [key, cached] : texts_) {
        if (cached.texture != nullptr)
            SDL_DestroyTexture(cached.texture);
    }
    for (auto& [key, font] : fonts_) {
        if (font != nullptr)
            TTF_CloseFont(font);
    }
}

void SdlTextures::EndFrame() {
    ++frame_;
    // The second condition keeps the unsigned subtraction below from wrapping in the first frames.
    // The first sweep comes at frame 330 and destroys what was last asked for before frame 30, so
    // an unused texture lasts 301 to 330 frames.
    if (frame_ % kSweepFrames == 0 && frame_ > kKeepFrames) {
        const size_t destroyed = DestroyUnasked(images_, frame_ - kKeepFrames) +
                                 DestroyUnasked(texts_, frame_ - kKeepFrames);
#ifdef __GLIBC__
        // The pixels lay among smaller blocks that stay, which keeps their pages resident
        // unless the heap is asked to give free pages back.
        if (destroyed > 0) {
            malloc_trim(0);
        }
#endif
    }
}

size_t SdlTextures::Count() const {
    return Held(images_) + Held(texts_);
}

SDL_Texture* SdlTextures::Image(const std::filesystem::path& file, int width, int height,
                                Uint8 opacity) {
    // Rounded before the key is built, so nearby sizes share one entry. Only SVGs are rasterized
    // at this size; other formats load at their own size, and the caller's draw scales them.
    const int w = Bucket(width);
    const int h = Bucket(height);
    const auto key = std::make_tuple(file.string(), w, h, opacity);
    if (auto it = images_.find(key); it != images_.end()) {
        it->second.lastAsked = frame_;
        return it->second.texture;
    }
    SDL_Surface* surface = nullptr;
    if (file.extension() == ".svg") {
        if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(rw, w, h);
            // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not the
            // load worked.
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(file.c_str());
    }
    if (surface != nullptr && opacity != 255) {
        surface = Faded(surface, opacity);
    }
    SDL_Texture* texture = nullptr;
    if (surface != nullptr) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
        Log::Line("image " + file.string() + " cannot be loaded: " + IMG_GetError());
    }
    // Stored even when null, so a broken file is not read again every frame.
    images_.emplace(key, Cached{texture, frame_});
    return texture;
}

TTF_Font* SdlTextures::Font(const std::filesystem::path& file, int pointSize) {
    const auto key = std::make_pair(file.string(), pointSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pointSize);
    if (font == nullptr) {
        Log::Line("font " + file.string() + " cannot be opened: " + TTF_GetError());
    }
    // A font that failed is kept as null, and logged once for each size asked for. Fonts are not
    // swept: they stay open until the destructor.
    fonts_.emplace(key, font);
    return font;
}

SDL_Texture* SdlTextures::Text(const std::filesystem::path& fontFile, int pointSize,
                               const std::string& text, int wrapWidth, int lineAlign) {
    if (text.empty()) {
        return nullptr;
    }
    const auto key = std::make_tuple(fontFile.string(), pointSize, text, wrapWidth, lineAlign);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastAsked = frame_;
        return it->second.texture;
    }
    SDL_Texture* texture = nullptr;
    if (TTF_Font* font = Font(fontFile, pointSize)) {
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
        static constexpr int kLineAligns[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                              TTF_WRAPPED_ALIGN_RIGHT};
        // The alignment is a setting of the font, which texts of different alignments share, so it
        // is set before each rendering. Values out of range are clamped: -1 lines up left, 5
        // right.
        TTF_SetFontWrappedAlign(font, kLineAligns[std::clamp(lineAlign, 0, 2)]);
#endif
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                              static_cast<Uint32>(wrapWidth));
        if (surface != nullptr) {
            texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
    }
    texts_.emplace(key, Cached{texture, frame_});
    return texture;
}

}  // namespace lumika
