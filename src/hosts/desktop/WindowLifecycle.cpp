#include "hosts/desktop/WindowLifecycle.h"

namespace lumika {

void WindowLifecycle::On(WindowChange change) {
    switch (change) {
        case WindowChange::Minimized:
        case WindowChange::Hidden:
        case WindowChange::Background:
            SetFocus(false);
            SetPaused(true);
            break;
        // A window shown again may tell it in any of these, and not always in all of them.
        case WindowChange::Shown:
        case WindowChange::Restored:
        case WindowChange::Maximized:
        case WindowChange::Foreground:
            SetPaused(false);
            break;
        case WindowChange::FocusGained:
            // Keyboard focus comes only to a window on screen; it also tells that it is back.
            SetPaused(false);
            SetFocus(true);
            break;
        case WindowChange::FocusLost:
            SetFocus(false);
            break;
    }
}

void WindowLifecycle::SetFocus(bool focused) {
    if (focused_ != focused) {
        focused_ = focused;
        focus_(focused);
    }
}

void WindowLifecycle::SetPaused(bool paused) {
    if (paused_ != paused) {
        paused_ = paused;
        pause_(paused);
    }
}

}  // namespace lumika
