#include "hosts/desktop/SdlApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <stdexcept>

#include "hosts/desktop/ScreenshotRun.h"
#include "hosts/desktop/WindowLoop.h"

namespace lumika {

namespace {

// SDL's subsystems for one run, closed in reverse order.
struct SdlSession {
    explicit SdlSession(Uint32 flags) {
        if (SDL_Init(flags) != 0) {
            throw std::runtime_error(SDL_GetError());
        }
        IMG_Init(IMG_INIT_PNG);
        if (TTF_Init() != 0) {
            throw std::runtime_error(TTF_GetError());
        }
    }
    ~SdlSession() {
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

}  // namespace

int RunWindow(DesktopOptions options) {
    const SdlSession sdl(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS);
    return PlayInWindow(std::move(options));
}

int RunScreenshot(DesktopOptions options) {
    // Off-screen: no display, a software renderer drawing into a surface.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    const SdlSession sdl(SDL_INIT_VIDEO);
    return PlayOffscreen(std::move(options));
}

}  // namespace lumika
