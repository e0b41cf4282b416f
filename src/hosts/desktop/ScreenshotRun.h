#pragma once

#include "hosts/desktop/DesktopOptions.h"

namespace lumika {

// The game off-screen, for --screenshot, on SDL's video started with its dummy driver: a
// replay, or the script and the frames, every frame drawn into a surface by a software
// renderer, and the last one written as a PNG. Returns the exit status.
int PlayOffscreen(DesktopOptions options);

}  // namespace lumika
