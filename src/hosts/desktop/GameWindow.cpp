#include "hosts/desktop/GameWindow.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

namespace lumika {

namespace {

std::vector<DisplayBounds> Displays() {
    std::vector<DisplayBounds> out;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) {
            out.push_back({r.x, r.y, r.w, r.h});
        }
    }
    return out;
}

bool IsFullscreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool IsMaximized(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
}

// SDL tells the window's own position, inside the frame; a window manager places the frame
// where it is asked to open, so the frame's is what is kept (else the window creeps by the
// title bar at every start).
WindowPlacement PlacementOf(SDL_Window* window) {
    WindowPlacement p;
    SDL_GetWindowPosition(window, &p.x, &p.y);
    SDL_GetWindowSize(window, &p.width, &p.height);
    WindowFrame& f = p.frame;
    if (SDL_GetWindowBordersSize(window, &f.top, &f.left, &f.bottom, &f.right) != 0) {
        f = {};
    }
    p.x -= f.left;
    p.y -= f.top;
    return p;
}

bool InNormalState(SDL_Window* window) {
    return !IsFullscreen(window) && !IsMaximized(window);
}

// Phone-shaped and 90 % of the display high, centred; or where the last run left the window,
// unless this one asks for a shape of its own.
WindowPlacement OpeningPlacement(const DesktopOptions& options,
                                 const std::filesystem::path& placementFile) {
    SDL_Rect display{0, 0, 1080, 1920};
    SDL_GetDisplayUsableBounds(0, &display);
    const Vec2 shape = OutputShape(options);
    const int h = options.height > 0 ? options.height : std::max(480, display.h * 9 / 10);
    const int w = options.width > 0 ? options.width : static_cast<int>(h * shape.x / shape.y);
    WindowPlacement placement{
        SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, false, false, {}};
    const bool remembered = options.width == 0 && options.height == 0 && !options.engine.screen;
    if (const auto saved = remembered ? LoadWindowPlacement(placementFile) : std::nullopt) {
        placement = FitOnDisplays(*saved, Displays());
    }
    return placement;
}

}  // namespace

GameWindow::GameWindow(const DesktopOptions& options)
    : placementFile_(*options.engine.saveDir / "window.json") {
    const WindowPlacement placement = OpeningPlacement(options, placementFile_);
    window_.reset(SDL_CreateWindow("Лумика", placement.x, placement.y, placement.width,
                                   placement.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        throw std::runtime_error(SDL_GetError());
    }
    // The normal place, which a maximised or full-screen window goes back to, is the saved one.
    windowed_ = placement;
    if (placement.maximized) {
        SDL_MaximizeWindow(window_.get());
    }
    if (placement.fullscreen) {
        SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (placement.x == SDL_WINDOWPOS_CENTERED) {
        windowed_ = PlacementOf(window_.get());
    }
    OpenRenderer();
}

// The accelerated renderer with vsync, else the software one.
void GameWindow::OpenRenderer() {
    SDL_Renderer* raw =
        SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (raw == nullptr) {
        raw = SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE);
    }
    renderer_.reset(raw);
    if (!renderer_) {
        throw std::runtime_error(SDL_GetError());
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(raw, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

Screen GameWindow::LayoutScreen() const {
    Screen screen;
    SDL_GetRendererOutputSize(renderer_.get(), &screen.width, &screen.height);
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_.get()), &ddpi, nullptr, nullptr) != 0) {
        ddpi = 0;
    }
    screen.dpi = ddpi;
    return screen;
}

SDL_Point GameWindow::OutputPixel(const SDL_Event& e) const {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh);
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    if (e.type == SDL_FINGERDOWN) {
        return {static_cast<int>(e.tfinger.x * static_cast<float>(ow)),
                static_cast<int>(e.tfinger.y * static_cast<float>(oh))};
    }
    // High-DPI windows have more pixels than window units.
    return {e.button.x * ow / std::max(1, ww), e.button.y * oh / std::max(1, wh)};
}

void GameWindow::ToggleFullscreen() {
    SDL_SetWindowFullscreen(window_.get(),
                            IsFullscreen(window_.get()) ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GameWindow::Moved() {
    if (InNormalState(window_.get())) {
        windowed_ = PlacementOf(window_.get());
    }
}

void GameWindow::BringBack() {
    SDL_RestoreWindow(window_.get());
    SDL_RaiseWindow(window_.get());
}

void GameWindow::SavePlacement() {
    if (InNormalState(window_.get())) {
        windowed_ = PlacementOf(window_.get());
    }
    windowed_.fullscreen = IsFullscreen(window_.get());
    windowed_.maximized = IsMaximized(window_.get());
    SaveWindowPlacement(placementFile_, windowed_);
}

}  // namespace lumika
