#include "hosts/desktop/WindowLoop.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "hosts/common/StopSignals.h"
#include "hosts/desktop/Compositor.h"
#include "hosts/desktop/DesktopLinks.h"
#include "hosts/desktop/DesktopRun.h"
#include "hosts/desktop/GameWindow.h"
#include "hosts/desktop/KeyboardLayout.h"
#include "hosts/desktop/SdlAudio.h"
#include "hosts/desktop/SystemReachability.h"
#include "hosts/desktop/WindowClock.h"
#include "hosts/desktop/WindowLifecycle.h"
#include "hosts/headless/Driver.h"

namespace lumika {

namespace {

// How often the window asks the system for its internet; getifaddrs is cheap, but not free.
constexpr double kReachabilitySeconds = 3.0;
// A recorded run's clock moves with its frames; the system's is taken only when it is this far
// off (a pause, a changed system clock), so the recording holds a line only for a real jump.
constexpr double kRecordedClockTolerance = 2.0;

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

// A booted game in its window, run frame by frame until the window closes.
class WindowLoop {
public:
    WindowLoop(const DesktopRun& run, GameWindow& window, const WindowClock& clock)
        : run_(run),
          window_(window),
          clock_(clock),
          replaying_(run.session.IsReplaying()),
          steady_(replaying_ || run.session.IsRecording()),
          compositor_(run.engine, run.services, window.renderer(),
                      SDL_GetWindowPixelFormat(window.window())),
          // A notification the player activates brings the window back; the window's own
          // events then resume the game and give it focus.
          notifications_(MakeNotifications(run, [&window] { window.BringBack(); })),
          lifecycle_([&engine = run.engine](bool paused) { engine.Pause(paused); },
                     [&engine = run.engine](bool focused) { engine.Focus(focused); }) {
        compositor_.WatchLinks(run.links);
        if (replaying_) {
            window_.SetTitle("Лумика — повтор");
        }
    }

    // Returns the exit status.
    int Run() {
        last_ = SDL_GetPerformanceCounter();
        while (running_ && StopSignal() == 0 && !run_.engine.QuitRequested()) {
            Events();
            if (!replaying_ && lifecycle_.Paused()) {
                WhilePaused();
                continue;
            }
            Frame();
        }
        return End();
    }

private:
    void Events() {
        for (SDL_Event e; SDL_PollEvent(&e);) {
            WindowEvent(e);
            if (replaying_) {
                continue;  // the recording plays; the player watches
            }
            if (const auto change = ChangeOf(e)) {
                lifecycle_.On(*change);
            }
            PlayerInput(e);
        }
    }

    // What the window itself does whoever plays: closing, full screen, a lost picture, moving.
    void WindowEvent(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                running_ = false;
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_F11) {
                    window_.ToggleFullscreen();
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    compositor_.Invalidate();
                }
                if (e.window.event == SDL_WINDOWEVENT_MOVED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    window_.Moved();
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                compositor_.Invalidate();
                break;
            default:
                break;
        }
    }

    // The player's own input: a click, a touch, a key of the game.
    void PlayerInput(const SDL_Event& e) {
        const bool click = e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT &&
                           e.button.which != SDL_TOUCH_MOUSEID;
        if (click || e.type == SDL_FINGERDOWN) {
            if (const auto point = LayoutPoint(e)) {
                compositor_.Tap(*point);
            }
        } else if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym != SDLK_F11) {
            if (const auto key = GameKeyName(e.key.keysym)) {
                compositor_.Key(*key);
            }
        }
    }

    // A point of the window in layout units, for a mouse button's or a finger's window pixels.
    std::optional<Vec2> LayoutPoint(const SDL_Event& e) const {
        const SDL_Point pixel = window_.OutputPixel(e);
        Vec2 point;
        const bool inside = compositor_.ToLayout(pixel.x, pixel.y, point);
        return inside ? std::optional<Vec2>(point) : std::nullopt;
    }

    // Like an app in a phone's background: no frames, so no clock of the game runs and the
    // last-seen moment stays the one the pause wrote. The phone's own clock and its
    // notification centre go on: what falls due is shown, and a click on it brings the window
    // back. The next event wakes it.
    void WhilePaused() {
        SyncClock();
        run_.services.notifications()->ShowDue();
        notifications_->Update();
        SDL_WaitEventTimeout(nullptr, 100);
        last_ = SDL_GetPerformanceCounter();
    }

    void Frame() {
        const Uint64 now = SDL_GetPerformanceCounter();
        // A long stall (a dragged window, a breakpoint) counts as one slow frame.
        const double dt = std::min(0.1, static_cast<double>(now - last_) /
                                            static_cast<double>(SDL_GetPerformanceFrequency()));
        last_ = now;
        if (!replaying_) {
            FollowSystem();
        }
        const bool drew = Advance(dt);
        if (notifications_) {
            notifications_->Update();
        }
        if (drew) {
            compositor_.Present();
        }
        // Paced by the clock whatever the renderer says: one that reports vsync may still
        // return at once, and the loop would spin. A present that did wait leaves no rest.
        WaitForNextFrame(now);
    }

    // The system's clock and, unless --net fixed it, the system's internet, now and then.
    void FollowSystem() {
        SyncClock();
        const double time = run_.engine.frameClock().Time();
        if (!run_.options.net && time >= reachCheckedAt_ + kReachabilitySeconds) {
            run_.engine.application().internetReachability = SystemReachability();
            reachCheckedAt_ = time;
        }
    }

    void SyncClock() {
        clock_.Sync(run_.engine.wallClock(), WallClock::FromSystem(),
                    steady_ ? kRecordedClockTolerance : 0);
    }

    // A frame of the game, or of the replay until it is played out; true when it drew
    // something new to present.
    bool Advance(double dt) {
        bool drew = false;
        const auto draw = [this, &drew] { drew = compositor_.DrawFrame(); };
        if (!replaying_) {
            run_.engine.Frame(steady_ ? Driver::kFrameSeconds : dt, draw);
        } else if (!playedOut_ && !run_.session.Step(draw)) {
            // The last frame stays on screen until the window is closed.
            playedOut_ = true;
            window_.SetTitle("Лумика — повтор окончен");
            ReportReplay(run_);
        } else if (playedOut_) {
            drew = compositor_.Draw();
        }
        return drew;
    }

    int End() {
        window_.SavePlacement();
        if (const int signal = StopSignal(); signal != 0) {
            return EndStopped(run_, signal);
        }
        if (replaying_) {
            return playedOut_ ? (run_.options.check && !run_.session.Result().Matches() ? 1 : 0)
                              : ReportReplay(run_);
        }
        run_.engine.Quit();
        run_.session.Finish();
        return 0;
    }

    DesktopRun run_;
    GameWindow& window_;
    const WindowClock& clock_;
    const bool replaying_;
    // A recording's frames are 1/60 s each, as its replay's are.
    const bool steady_;
    Compositor compositor_;
    std::unique_ptr<DesktopNotifications> notifications_;
    WindowLifecycle lifecycle_;
    bool running_ = true;
    bool playedOut_ = false;
    double reachCheckedAt_ = 0;
    Uint64 last_ = 0;
};

}  // namespace

int PlayInWindow(DesktopOptions options) {
    auto audio = std::make_shared<SdlAudio>();
    options.engine.audioBackend = audio;
    // Analytics stay simulated on the desktop; links open with the system's opener.
    SimServices services = MakeDesktopServices(options);
    // A replay's screen is its recording's, so it comes before the window's shape.
    RecordingSession session(options, services);
    // A recording's workers finish in the frame that gave them their job, as the replay's do.
    options.engine.awaitWorkersEachFrame = session.IsReplaying() || session.IsRecording();
    GameWindow window(options);
    if (!options.engine.screen && !session.IsReplaying()) {
        // Laid out once for the window as it opens; a later resize letterboxes that canvas.
        options.engine.screen = window.LayoutScreen();
    }
    services.Provide(options.engine);
    std::shared_ptr<DesktopUrlOpener> links;
    OpenLinksOnDesktop(options.engine, links, false);
    const WindowClock clock(options.engine.startUtcTicks, options.engine.utcOffsetMinutes,
                            WallClock::FromSystem());
    Engine engine(std::move(options.engine));
    engine.effects().SetKeepRecorded(false);
    engine.application().internetReachability = options.net.value_or(SystemReachability());
    session.Attach(engine);
    engine.Boot();
    links->SetStorePage(
        [&engine](const std::string& id) { return engine.settings().StorePageUrl(id); });
    WindowLoop loop({options, services, session, engine, links.get()}, window, clock);
    return loop.Run();
}

}  // namespace lumika
