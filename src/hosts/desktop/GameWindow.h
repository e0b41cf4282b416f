#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "hosts/desktop/DesktopOptions.h"
#include "hosts/desktop/WindowPlacement.h"
#include "platform/Screen.h"

namespace lumika {

// The game's window and its renderer. It opens where the last run left it, unless this run
// asks for a size or a device of its own, and it writes where it was when it closes.
class GameWindow {
public:
    // Throws std::runtime_error when SDL opens no window or no renderer.
    explicit GameWindow(const DesktopOptions& options);

    SDL_Window* window() const { return window_.get(); }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    // Whether presenting waits for the display, so the loop need not wait itself.
    bool vsync() const { return vsync_; }

    // The window's own pixels at the density of the display it is on (0 when SDL cannot tell):
    // the desktop's screen is the window, as a phone's is the whole display.
    Screen LayoutScreen() const;
    // A mouse button's or a finger's point in the renderer's output pixels.
    SDL_Point OutputPixel(const SDL_Event& e) const;

    void ToggleFullscreen();
    // After a move or a resize: the windowed place to open at next time (full screen keeps it).
    void Moved();
    void SetTitle(const char* title) { SDL_SetWindowTitle(window_.get(), title); }
    // A minimised or hidden window restored and raised, as a notification's click asks.
    void BringBack();
    // The windowed place and the full screen state, for the next run.
    void SavePlacement();

private:
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window_{nullptr, SDL_DestroyWindow};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer_{nullptr,
                                                                            SDL_DestroyRenderer};
    WindowPlacement windowed_;
    std::filesystem::path placementFile_;
    bool vsync_ = false;

    void OpenRenderer();
};

}  // namespace lumika
