#pragma once

#include "hosts/desktop/DesktopOptions.h"

namespace lumika {

// Runs the game in a window until the player closes it; returns the exit status.
int RunWindow(DesktopOptions options);
// Renders the game off-screen (no display needed) after the script and frames, writes the
// PNG; returns the exit status.
int RunScreenshot(DesktopOptions options);

}  // namespace lumika
