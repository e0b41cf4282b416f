// The desktop game's window under a real window manager (openbox on a virtual X display): it
// opens where it was closed, frame and all, whether it was left normal or maximised. Without a
// window manager SDL reports no frame, so only this shows a window that creeps by its title
// bar at every start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::optional<std::string> Program(const char* name) {
    for (const char* folder : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
        const std::string path = std::string(folder) + name;
        if (::access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
    return std::nullopt;
}

// Runs until `ready` holds, at most `seconds`.
template <typename Ready>
bool WaitFor(Ready ready, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (ready()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A virtual display with openbox on it, for the length of a test.
class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Xvfb", "openbox", "xprop", "wmctrl"}) {
            if (!Program(name)) {
                GTEST_SKIP() << name << " is not installed (make test installs it)";
            }
        }
        // Xvfb picks a free display and says which: tests and testers may hold others. No
        // reset when its last client goes, or openbox could find it resetting after xprop.
        int number[2];
        ASSERT_EQ(::pipe2(number, O_CLOEXEC), 0);
        xvfb_ = testing::SpawnChild(
            *Program("Xvfb"),
            {"-displayfd", "1", "-noreset", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
            {-1, number[1], DevNull()});
        ::close(number[1]);
        std::string said;
        char c = 0;
        while (::read(number[0], &c, 1) == 1 && c != '\n') {
            said += c;
        }
        ::close(number[0]);
        ASSERT_FALSE(said.empty()) << "Xvfb named no display";
        display_ = ":" + said;
        ::setenv("DISPLAY", display_.c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(WaitFor([] { return X("xprop", {"-root"}).Exited(0); }, 10)) << "no X display";
        wm_ = testing::SpawnChild(*Program("openbox"), {}, {-1, -1, DevNull()});
        ASSERT_TRUE(WaitFor(
            [] {
                return X("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).out.find("window id") !=
                       std::string::npos;
            },
            10))
            << "openbox did not start";
    }
    void TearDown() override {
        for (const pid_t pid : {wm_, xvfb_}) {
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                testing::WaitChild(pid);
            }
        }
    }

    static int DevNull() {
        static const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        return fd;
    }
    static testing::ChildRun X(const char* program, const std::vector<std::string>& args) {
        return testing::RunChild(*Program(program), args, {}, 10);
    }
    // The game's window as the window manager holds it: framed, and in the given state.
    static bool Framed(bool maximized) {
        const std::string props =
            X("xprop", {"-name", "Лумика", "_NET_FRAME_EXTENTS", "_NET_WM_STATE"}).out;
        const bool framed = props.find("_NET_FRAME_EXTENTS(CARDINAL) =") != std::string::npos;
        const bool isMax = props.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos;
        return framed && isMax == maximized;
    }

    // Starts the game on `save`, lets `whileOpen` act once it is framed, closes it (SIGTERM, as
    // a session's end does; the window's close saves the same way) and returns what it saved.
    json Run(const fs::path& save, bool openedMaximized, const std::vector<std::string>& wmctrl) {
        const pid_t game = testing::SpawnChild(LUMIKA_DESKTOP_BINARY, {"--save", save.string()},
                                               {-1, DevNull(), DevNull()});
        EXPECT_TRUE(WaitFor([&] { return Framed(openedMaximized); }, 20)) << "never framed";
        // The game hears of its frame on its next frames, as a player's window would long
        // before anyone closes it.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (!wmctrl.empty()) {
            std::vector<std::string> args = {"-r", "Лумика"};
            args.insert(args.end(), wmctrl.begin(), wmctrl.end());
            X("wmctrl", args);
            EXPECT_TRUE(WaitFor([&] { return Framed(!openedMaximized); }, 10));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));  // SDL hears of it
        }
        ::kill(game, SIGTERM);
        testing::WaitChild(game);
        std::ifstream in(save / "window.json");
        return json::parse(in, nullptr, false);
    }

    std::string display_;
    pid_t xvfb_ = -1;
    pid_t wm_ = -1;
};

TEST_F(WindowManagerTest, TheWindowOpensWhereItWasClosedFramedOrMaximised) {
    testing::TempFolder folder("lumika-window-manager");
    const fs::path save = folder.path() / "save";
    const json first = Run(save, false, {});
    ASSERT_TRUE(first.is_object());
    EXPECT_GT(first.value("frameTop", 0), 0);  // openbox draws a title bar
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        EXPECT_EQ(Run(save, false, {}), first);
    }
    // Closed maximised: kept as maximised over the normal place, and back to that place.
    const json maximised = Run(save, false, {"-b", "add,maximized_vert,maximized_horz"});
    EXPECT_TRUE(maximised.value("maximized", false));
    for (const char* key : {"x", "y", "width", "height"}) {
        EXPECT_EQ(maximised.value(key, -1), first.value(key, -2)) << key;
    }
    const json restored = Run(save, true, {"-b", "remove,maximized_vert,maximized_horz"});
    EXPECT_EQ(restored, first);
}

}  // namespace
}  // namespace lumika
