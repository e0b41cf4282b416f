#pragma once

#include <functional>

namespace lumika {

// What happened to the game's window, as SDL tells it (on a phone, the app's trips to the
// background and back).
enum class WindowChange {
    Minimized,
    Hidden,
    Shown,
    Restored,
    Maximized,
    FocusGained,
    FocusLost,
    Background,
    Foreground,
};

// Turns the window's changes into the game's pause and focus calls, as a phone makes them: the
// game is paused while the window is minimised or hidden and resumed when it shows again, and
// has the focus while the window has the keyboard's. Each call comes once per change (SDL may
// repeat an event, and a window unmaximised is "restored" without ever having gone), and in a
// phone's order: the focus goes before the pause, and comes back after the resume.
class WindowLifecycle {
public:
    WindowLifecycle(std::function<void(bool paused)> pause, std::function<void(bool focused)> focus)
        : pause_(std::move(pause)), focus_(std::move(focus)) {}

    void On(WindowChange change);
    // Minimised or hidden: the host runs no frames of the game then, as a phone runs none of
    // an app in the background.
    bool Paused() const { return paused_; }

private:
    void SetFocus(bool focused);
    void SetPaused(bool paused);

    std::function<void(bool)> pause_;
    std::function<void(bool)> focus_;
    bool paused_ = false;
    bool focused_ = false;  // the window gets its first focus once it is up
};

}  // namespace lumika
