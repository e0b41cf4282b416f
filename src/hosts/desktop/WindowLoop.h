#pragma once

#include "hosts/desktop/DesktopOptions.h"

namespace lumika {

// The game in its window until the player closes it, on SDL's video, audio and events: the
// player's input, frames at the window's pace, the window's changes as the game's pause and
// focus, and the desktop's notifications. Returns the exit status.
int PlayInWindow(DesktopOptions options);

}  // namespace lumika
