// lumika: the desktop game.
#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "game/board/KeyboardPlay.h"
#include "hosts/common/StopSignals.h"
#include "hosts/desktop/SdlApp.h"
#include "hosts/desktop/StartupFailure.h"
#include "state/SaveTransfer.h"

namespace {

// Starts the game in a window or renders a screenshot, unless the arguments only ask to move a
// save. main parses the arguments, completes the options with the game's components, key handling
// and save commands, then moves them into the chosen mode. The display check reads environment
// variables only and connects to nothing: DISPLAY=":0" passes, while an empty DISPLAY with no
// WAYLAND_DISPLAY does not.
bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lumika;
    // Our own handlers, which SDL then leaves alone: both modes end on them as on a quit.
    CatchStopSignals();
    // SDL reads this hint as it initialises, so it must be set before either mode starts SDL.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    DesktopOptions options;
    try {
        options = ParseDesktopArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        if (*e.what() != '\0') {
            std::cerr << "lumika: " << e.what() << "\n";
        }
        std::cerr << kDesktopUsage;
        return 2;
    }
    // Moving a save needs no window: done before the display is looked for.
    if (options.exportFile) {
        return ExportSaveFolder(*options.engine.saveDir, *options.exportFile, "lumika", std::cout,
                                std::cerr);
    }
    if (options.importFile) {
        return ImportSaveFolder(*options.engine.saveDir, *options.importFile, "lumika", std::cout,
                                std::cerr);
    }
    // No engine exists yet, so this is a factory to be called with one later. The callbacks it
    // returns keep a reference to that engine and must not outlive it.
    options.saveCommands = [](Engine& engine) {
        return Driver::SaveCommands{[&engine](const std::filesystem::path& file) {
                                        return ExportRunning(engine.prefs(), file);
                                    },
                                    [&engine](const std::filesystem::path& file) {
                                        return ImportRunning(engine.prefs(), file);
                                    }};
    };
    options.engine.registerComponents = RegisterGameComponents;
    options.engine.keyTarget = KeyTarget;
    if (!options.screenshot && !HasDisplay()) {
        std::cerr << "lumika: no display to open the game window on.\n"
                     "  Run it in a desktop session, or under a virtual display:\n"
                     "    xvfb-run -s '-screen 0 1080x1920x24' make play\n"
                     "  The headless game needs no display: build/default/lumika-sim "
                     "(see docs/driver.md).\n";
        return 1;
    }
    // Taken before the options are moved away, because the handler below still needs to know the
    // mode.
    const bool offscreen = options.screenshot.has_value();
    try {
        return options.screenshot ? RunScreenshot(std::move(options))
                                  : RunWindow(std::move(options));
    } catch (...) {
        // A player who started the game from the desktop sees no terminal.
        return ReportStartupFailure(
            std::current_exception(), !offscreen, std::cerr, [](const std::string& text) {
                // SDL allows this call even before SDL_Init, so it can report a failure to
                // initialise; the null parent means the box belongs to no window.
                SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Лумика", text.c_str(), nullptr);
            });
    }
}
