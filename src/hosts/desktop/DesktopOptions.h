#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/HostOptions.h"
#include "hosts/headless/Driver.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/scene/Geometry.h"

namespace lumika {

// The layout canvas, whose shape the output keeps unless a screen is given.
inline constexpr int kCanvasWidth = 1290;
inline constexpr int kCanvasHeight = 2796;

// What the desktop game is started with, on top of the options every host reads.
struct DesktopOptions : HostOptions {
    std::optional<std::filesystem::path> screenshot;  // render off-screen to this PNG and exit
    std::optional<std::filesystem::path> script;      // driver commands to run first
    int frames = 1;                                   // frames to run before the screenshot
    bool events = false;  // print the script's replies and events, as lumika-sim does
    int width = 0;        // output size; 0: phone-shaped default
    int height = 0;
    // --net: the internet the game sees, fixed. Without it the window asks the system every
    // few seconds, and a screenshot sees wifi, so screenshots repeat.
    std::optional<Reachability> net;
    // The script's `save export` / `save import`, given by the program (the file format lies
    // above this layer). Null: the script cannot move saves.
    std::function<Driver::SaveCommands(Engine&)> saveCommands;
};

// Parses lumika's command line; throws std::invalid_argument with a message for the user.
DesktopOptions ParseDesktopArguments(const std::vector<std::string>& args);

// The shape of the output: the screen's, when one is given, else the canvas' own.
Vec2 OutputShape(const DesktopOptions& options);

extern const char* const kDesktopUsage;

}  // namespace lumika
