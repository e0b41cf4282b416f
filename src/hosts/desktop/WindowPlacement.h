#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace lumika {

// The frame a window manager draws round the window: its widths on each side, in pixels.
struct WindowFrame {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;

    bool operator==(const WindowFrame&) const = default;
};

// Where the game's window was and how big, so the next run opens it there. The position is
// the frame's (what a window manager places), the size the window's own, in its normal state:
// a maximised or full-screen window keeps the place it goes back to.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool maximized = false;
    WindowFrame frame;

    bool operator==(const WindowPlacement&) const = default;
};

struct DisplayBounds {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The placement saved in `file`; none when there is none or it cannot be read (said in the log:
// the file only holds the window's place, so the next close writes it anew).
std::optional<WindowPlacement> LoadWindowPlacement(const std::filesystem::path& file);
// Written whole or not at all.
void SaveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement);

// The placement shrunk to fit the display it mostly lies on and moved fully onto it, frame and
// all; on none of them (a display since unplugged), centred on the first. At least 240 × 320.
WindowPlacement FitOnDisplays(WindowPlacement placement,
                              const std::vector<DisplayBounds>& displays);

}  // namespace lumika
