#include "hosts/desktop/SdlApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include "hosts/common/StopSignals.h"
#include "hosts/desktop/Compositor.h"
#include "hosts/desktop/DesktopLinks.h"
#include "hosts/desktop/DesktopRun.h"
#include "hosts/desktop/KeyboardLayout.h"
#include "hosts/desktop/ScreenshotRun.h"
#include "hosts/desktop/SdlAudio.h"
#include "hosts/desktop/SystemReachability.h"
#include "hosts/desktop/WindowClock.h"
#include "hosts/desktop/WindowLifecycle.h"
#include "hosts/desktop/WindowPlacement.h"
#include "hosts/headless/Driver.h"
#include "hosts/replay/RecordingSession.h"
#include "platform/scene/Layout.h"
#include "services/sim/SimServices.h"

namespace lumika {

namespace {

// How often the window asks the system for its internet; getifaddrs is cheap, but not free.
constexpr double kReachabilitySeconds = 3.0;

std::vector<DisplayBounds> Displays() {
    std::vector<DisplayBounds> out;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) {
            out.push_back({r.x, r.y, r.w, r.h});
        }
    }
    return out;
}

bool IsFullscreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void ToggleFullscreen(SDL_Window* window) {
    SDL_SetWindowFullscreen(window, IsFullscreen(window) ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

WindowPlacement PlacementOf(SDL_Window* window) {
    WindowPlacement p;
    SDL_GetWindowPosition(window, &p.x, &p.y);
    SDL_GetWindowSize(window, &p.width, &p.height);
    return p;
}

// The window's own pixels at the density of the display it is on (0 when SDL cannot tell):
// the desktop's screen is the window, as a phone's is the whole display.
Screen WindowScreen(SDL_Window* window, SDL_Renderer* renderer) {
    Screen screen;
    SDL_GetRendererOutputSize(renderer, &screen.width, &screen.height);
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) != 0) {
        ddpi = 0;
    }
    screen.dpi = ddpi;
    return screen;
}

// SDL's subsystems for one run, closed in reverse order.
struct SdlSession {
    explicit SdlSession(Uint32 flags) {
        if (SDL_Init(flags) != 0) {
            throw std::runtime_error(SDL_GetError());
        }
        IMG_Init(IMG_INIT_PNG);
        if (TTF_Init() != 0) {
            throw std::runtime_error(TTF_GetError());
        }
    }
    ~SdlSession() {
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

// The window's changes the game's pause and focus follow; others are none of theirs.
std::optional<WindowChange> ChangeOf(const SDL_Event& e) {
    if (e.type == SDL_APP_WILLENTERBACKGROUND) {
        return WindowChange::Background;
    }
    if (e.type == SDL_APP_DIDENTERFOREGROUND) {
        return WindowChange::Foreground;
    }
    if (e.type != SDL_WINDOWEVENT) {
        return std::nullopt;
    }
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            return WindowChange::Minimized;
        case SDL_WINDOWEVENT_HIDDEN:
            return WindowChange::Hidden;
        case SDL_WINDOWEVENT_SHOWN:
            return WindowChange::Shown;
        case SDL_WINDOWEVENT_RESTORED:
            return WindowChange::Restored;
        case SDL_WINDOWEVENT_MAXIMIZED:
            return WindowChange::Maximized;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return WindowChange::FocusGained;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return WindowChange::FocusLost;
        default:
            return std::nullopt;
    }
}

// Without a present waiting for the display, the loop would spin as fast as it can; it waits
// out the rest of a 60 Hz frame instead, so a screen where nothing moves costs no CPU.
void WaitForNextFrame(Uint64 frameStart) {
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    const double rest = 1.0 / 60 - elapsed;
    if (rest > 0.001) {
        SDL_Delay(static_cast<Uint32>(rest * 1000));
    }
}

}  // namespace

int RunScreenshot(DesktopOptions options) {
    // Off-screen: no display, a software renderer drawing into a surface.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    const SdlSession sdl(SDL_INIT_VIDEO);
    return PlayOffscreen(std::move(options));
}

namespace {

// A recorded run's clock moves with its frames; the system's is taken only when it is this far
// off (a pause, a changed system clock), so the recording holds a line only for a real jump.
constexpr double kRecordedClockTolerance = 2.0;

using WindowPointer = std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)>;
using RendererPointer = std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)>;

// The game's window where the last run left it, unless this one asks for a size or a device of
// its own, and its renderer.
struct GameWindow {
    WindowPointer window{nullptr, SDL_DestroyWindow};
    RendererPointer renderer{nullptr, SDL_DestroyRenderer};
    WindowPlacement windowed;
    std::filesystem::path placementFile;
    bool vsync = false;
};

GameWindow OpenGameWindow(const DesktopOptions& options) {
    SDL_Rect display{0, 0, 1080, 1920};
    SDL_GetDisplayUsableBounds(0, &display);
    const Vec2 shape = OutputShape(options);
    const int h = options.height > 0 ? options.height : std::max(480, display.h * 9 / 10);
    const int w = options.width > 0 ? options.width : static_cast<int>(h * shape.x / shape.y);
    WindowPlacement placement{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, false};
    GameWindow out;
    out.placementFile = *options.engine.saveDir / "window.json";
    const bool remembered = options.width == 0 && options.height == 0 && !options.engine.screen;
    if (const auto saved = remembered ? LoadWindowPlacement(out.placementFile) : std::nullopt) {
        placement = FitOnDisplays(*saved, Displays());
    }
    out.window.reset(SDL_CreateWindow("Лумика", placement.x, placement.y, placement.width,
                                      placement.height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!out.window) {
        throw std::runtime_error(SDL_GetError());
    }
    if (placement.fullscreen) {
        SDL_SetWindowFullscreen(out.window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    out.windowed = PlacementOf(out.window.get());
    SDL_Renderer* raw = SDL_CreateRenderer(out.window.get(), -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (raw == nullptr) {
        raw = SDL_CreateRenderer(out.window.get(), -1, SDL_RENDERER_SOFTWARE);
    }
    out.renderer.reset(raw);
    if (!out.renderer) {
        throw std::runtime_error(SDL_GetError());
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(raw, &info);
    out.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return out;
}

// A point of the window in layout units, for a mouse button's or a finger's window pixels.
std::optional<Vec2> LayoutPoint(const GameWindow& win, Compositor& output, const SDL_Event& e) {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(win.renderer.get(), &ow, &oh);
    SDL_GetWindowSize(win.window.get(), &ww, &wh);
    Vec2 point;
    bool inside = false;
    if (e.type == SDL_FINGERDOWN) {
        inside = output.ToLayout(static_cast<int>(e.tfinger.x * static_cast<float>(ow)),
                                 static_cast<int>(e.tfinger.y * static_cast<float>(oh)), point);
    } else {
        // High-DPI windows have more pixels than window units.
        inside = output.ToLayout(e.button.x * ow / std::max(1, ww),
                                 e.button.y * oh / std::max(1, wh), point);
    }
    return inside ? std::optional<Vec2>(point) : std::nullopt;
}

// The player's own input: a click, a touch, a key of the game.
void PlayerInput(const SDL_Event& e, const GameWindow& win, Compositor& output) {
    const bool click = e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT &&
                       e.button.which != SDL_TOUCH_MOUSEID;
    if (click || e.type == SDL_FINGERDOWN) {
        if (const auto point = LayoutPoint(win, output, e)) {
            output.Tap(*point);
        }
    } else if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym != SDLK_F11) {
        if (const auto key = GameKeyName(e.key.keysym)) {
            output.Key(*key);
        }
    }
}

// What the window itself does whoever plays: closing, full screen, a lost picture, moving.
void WindowEvent(const SDL_Event& e, GameWindow& win, Compositor& output, bool& running) {
    switch (e.type) {
        case SDL_QUIT:
            running = false;
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_F11) {
                ToggleFullscreen(win.window.get());
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                output.Invalidate();
            }
            if ((e.window.event == SDL_WINDOWEVENT_MOVED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
                !IsFullscreen(win.window.get())) {
                win.windowed = PlacementOf(win.window.get());
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            output.Invalidate();
            break;
        default:
            break;
    }
}

}  // namespace

int RunWindow(DesktopOptions options) {
    SdlSession sdl(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS);
    auto audio = std::make_shared<SdlAudio>();
    options.engine.audioBackend = audio;
    // Analytics stay simulated on the desktop; links open with the system's opener.
    SimServices services = MakeDesktopServices(options);
    // A replay's screen is its recording's, so it comes before the window's shape.
    RecordingSession session(options, services);
    const bool replaying = session.IsReplaying();
    // A recording's frames are 1/60 s each, as its replay's are; its workers finish in the
    // frame that gave them their job, as the replay's do.
    const bool steady = replaying || session.IsRecording();
    options.engine.awaitWorkersEachFrame = steady;
    GameWindow win = OpenGameWindow(options);
    if (!options.engine.screen && !replaying) {
        // Laid out once for the window as it opens; a later resize letterboxes that canvas.
        options.engine.screen = WindowScreen(win.window.get(), win.renderer.get());
    }
    services.Provide(options.engine);
    std::shared_ptr<DesktopUrlOpener> links;
    options.engine.services = [simulated = options.engine.services, &links](
                                  EffectRecorder& effects, const WallClock& wallClock) {
        EngineServices made = simulated(effects, wallClock);
        links = std::make_shared<DesktopUrlOpener>(effects);
        made.urls = links;
        return made;
    };
    const WindowClock clock(options.engine.startUtcTicks, options.engine.utcOffsetMinutes,
                            WallClock::FromSystem());
    Engine engine(std::move(options.engine));
    engine.effects().SetKeepRecorded(false);
    Reachability& reach = engine.application().internetReachability;
    reach = options.net.value_or(SystemReachability());
    session.Attach(engine);
    engine.Boot();
    links->SetStorePage(
        [&engine](const std::string& id) { return engine.settings().StorePageUrl(id); });
    Compositor output(engine, services, win.renderer.get(),
                      SDL_GetWindowPixelFormat(win.window.get()));
    const DesktopRun run{options, services, session, engine};
    // A notification the player activates brings the window back; the window's own events
    // then resume the game and give it focus.
    const auto notifications = MakeNotifications(run, [w = win.window.get()] {
        SDL_RestoreWindow(w);
        SDL_RaiseWindow(w);
    });
    if (replaying) {
        SDL_SetWindowTitle(win.window.get(), "Лумика — повтор");
    }
    double reachCheckedAt = 0;
    bool playedOut = false;
    WindowLifecycle lifecycle([&engine](bool paused) { engine.Pause(paused); },
                              [&engine](bool focused) { engine.Focus(focused); });
    Uint64 last = SDL_GetPerformanceCounter();
    for (bool running = true; running && StopSignal() == 0 && !engine.QuitRequested();) {
        for (SDL_Event e; SDL_PollEvent(&e);) {
            WindowEvent(e, win, output, running);
            if (replaying) {
                continue;  // the recording plays; the player watches
            }
            if (const auto change = ChangeOf(e)) {
                lifecycle.On(*change);
            }
            PlayerInput(e, win, output);
        }
        if (!replaying && lifecycle.Paused()) {
            // Like an app in a phone's background: no frames, so no clock of the game runs and
            // the last-seen moment stays the one the pause wrote. The phone's own clock and its
            // notification centre go on: what falls due is shown, and a click on it brings the
            // window back. The next event wakes it.
            clock.Sync(engine.wallClock(), WallClock::FromSystem(),
                       steady ? kRecordedClockTolerance : 0);
            services.notifications()->ShowDue();
            notifications->Update();
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // A long stall (a dragged window, a breakpoint) counts as one slow frame.
        const double dt = std::min(0.1, static_cast<double>(now - last) /
                                            static_cast<double>(SDL_GetPerformanceFrequency()));
        last = now;
        if (!replaying) {
            clock.Sync(engine.wallClock(), WallClock::FromSystem(),
                       steady ? kRecordedClockTolerance : 0);
        }
        if (!replaying && !options.net &&
            engine.frameClock().Time() >= reachCheckedAt + kReachabilitySeconds) {
            reach = SystemReachability();
            reachCheckedAt = engine.frameClock().Time();
        }
        bool drew = false;
        const auto draw = [&] { drew = output.DrawFrame(); };
        if (!replaying) {
            engine.Frame(steady ? Driver::kFrameSeconds : dt, draw);
        } else if (!playedOut && !session.Step(draw)) {
            // The last frame stays on screen until the window is closed.
            playedOut = true;
            SDL_SetWindowTitle(win.window.get(), "Лумика — повтор окончен");
            ReportReplay(run);
        } else if (playedOut) {
            drew = output.Draw();
        }
        if (notifications) {
            notifications->Update();
        }
        if (drew) {
            output.Present();
        }
        if (!drew || !win.vsync) {
            WaitForNextFrame(now);
        }
    }
    win.windowed.fullscreen = IsFullscreen(win.window.get());
    SaveWindowPlacement(win.placementFile, win.windowed);
    if (const int signal = StopSignal(); signal != 0) {
        return EndStopped(run, signal);
    }
    if (replaying) {
        return playedOut ? (options.check && !session.Result().Matches() ? 1 : 0)
                         : ReportReplay(run);
    }
    engine.Quit();
    session.Finish();
    return 0;
}

}  // namespace lumika
