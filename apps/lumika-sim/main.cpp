// lumika-sim: the game without a window, driven by a line protocol on standard input.
#include <iostream>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "hosts/sim/Driver.h"
#include "hosts/sim/SimOptions.h"
#include "hosts/sim/SimServices.h"
#include "platform/Engine.h"
#include "platform/Errors.h"

int main(int argc, char** argv) {
    using namespace lumika;
    std::vector<std::string> args(argv + 1, argv + argc);
    SimCommandLine commandLine;
    try {
        commandLine = ParseSimCommandLine(args);
    } catch (const std::invalid_argument& e) {
        if (*e.what() != '\0') {
            std::cerr << "lumika-sim: " << e.what() << "\n";
        }
        std::cerr << kSimUsage;
        return 2;
    }
    commandLine.engine.registerComponents = RegisterGameComponents;
    SimServices services(commandLine.analyticsMode);
    services.Provide(commandLine.engine);
    try {
        Engine engine(std::move(commandLine.engine));
        Driver driver(engine, std::cout, &services);
        if (commandLine.commitEvents) {
            driver.EnableCommitEvents();
        }
        engine.Boot();
        driver.FlushEvents();
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!driver.Execute(line)) {
                return 0;
            }
        }
        // End of input closes the game the way the platform would; no command, so no reply.
        engine.Quit();
        driver.FlushEvents();
        return 0;
    } catch (const DataError& e) {
        std::cerr << "lumika-sim: " << e.what() << "\n";
        return 2;
    } catch (const StoreBusyError& e) {
        std::cerr << "lumika-sim: " << e.what() << "\n";
        return 3;
    } catch (const StartupError& e) {
        std::cerr << "lumika-sim: " << e.what() << "\n";
        return 1;
    }
}
