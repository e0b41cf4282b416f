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
#include "hosts/replay/Recording.h"
#include "platform/Errors.h"
#include "state/SaveTransfer.h"

namespace {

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
    const bool offscreen = options.screenshot.has_value();
    try {
        return options.screenshot ? RunScreenshot(std::move(options))
                                  : RunWindow(std::move(options));
    } catch (const DataError& e) {
        std::cerr << "lumika: " << e.what() << "\n";
        return 2;
    } catch (const RecordingError& e) {
        std::cerr << "lumika: " << e.what() << "\n";
        return 2;
    } catch (const StoreBusyError& e) {
        std::cerr << "lumika: " << e.what() << "\n";
        // A player who started the game twice from the desktop sees no terminal.
        if (!offscreen && HasDisplay()) {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Лумика", e.what(), nullptr);
        }
        return 3;
    } catch (const std::exception& e) {
        std::cerr << "lumika: " << e.what() << "\n";
        return 1;
    } catch (...) {
        // One line and a failure, never an abort.
        std::cerr << "lumika: an unknown error\n";
        return 1;
    }
}
