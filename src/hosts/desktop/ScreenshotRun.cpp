#include "hosts/desktop/ScreenshotRun.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/common/StopSignals.h"
#include "hosts/desktop/Compositor.h"
#include "hosts/desktop/DesktopLinks.h"
#include "hosts/desktop/DesktopRun.h"
#include "hosts/headless/Driver.h"
#include "platform/Errors.h"
#include "platform/JsonFile.h"

namespace lumika {

namespace {

// The script's lines, read before the game starts, so a script that cannot be read touches
// no save.
std::vector<std::string> ReadScript(const std::filesystem::path& script) {
    std::string text;
    try {
        text = ReadDataFile(script);
    } catch (const DataError& e) {
        throw DataError(std::string("--script ") + e.what());
    }
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The surface a screenshot is drawn into by a software renderer: --size's pixels, else half
// the canvas high in the output's shape.
class OffscreenSurface {
public:
    explicit OffscreenSurface(const DesktopOptions& options) {
        const Vec2 shape = OutputShape(options);
        const int h = options.height > 0 ? options.height : kCanvasHeight / 2;
        const int w = options.width > 0 ? options.width : static_cast<int>(h * shape.x / shape.y);
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (!surface_ || !renderer_) {
            throw std::runtime_error(SDL_GetError());
        }
    }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    Uint32 format() const { return surface_->format->format; }
    void Save(const std::filesystem::path& file) const {
        if (IMG_SavePNG(surface_.get(), file.c_str()) != 0) {
            throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
        }
    }

private:
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_{nullptr, SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer_{nullptr,
                                                                            SDL_DestroyRenderer};
};

// A booted game off-screen: plays what the run asks for, drawing every frame, then writes the
// last picture.
class ScreenshotRun {
public:
    ScreenshotRun(const DesktopRun& run, const OffscreenSurface& surface,
                  const std::vector<std::string>& script)
        : run_(run),
          surface_(surface),
          script_(script),
          frames_(run.options.frames),
          compositor_(run.engine, run.services, surface.renderer(), surface.format()),
          // Off-screen there is no window to bring back; a script resumes the game itself.
          notifications_(MakeNotifications(run, nullptr)) {
        compositor_.WatchLinks(run.links);
    }

    int Run() {
        Play();
        if (const int signal = StopSignal(); signal != 0) {
            return EndStopped(run_, signal);
        }
        if (frames_ == 0) {
            compositor_.Draw();
        }
        compositor_.Present();
        surface_.Save(*run_.options.screenshot);
        return Finish();
    }

private:
    void DrawFrame() {
        compositor_.DrawFrame();
        if (notifications_) {
            notifications_->Update();
        }
    }

    void Play() {
        if (run_.session.IsReplaying()) {
            // Every frame of the run, drawn as it was, and the picture of the last.
            while (StopSignal() == 0 && run_.session.Step(drawFrame_)) {
            }
            frames_ = 0;
        }
        if (run_.options.script) {
            PlayScript();
        }
        for (int i = 0; i < frames_ && StopSignal() == 0; ++i) {
            run_.engine.Frame(Driver::kFrameSeconds, drawFrame_);
        }
    }

    // Every scripted frame is drawn, so the animations are where they would be on screen.
    // The script's replies and events only when asked: a screenshot run says what it wrote.
    void PlayScript() {
        std::ostream discard(nullptr);
        const std::string failed = RunScript(run_.options.events ? std::cout : discard);
        if (!failed.empty()) {
            run_.engine.Quit();
            throw DataError(failed);
        }
    }

    // Stops at the first command that fails, or at a stop signal; returns what failed, or
    // nothing.
    std::string RunScript(std::ostream& out) {
        Driver driver(run_.engine, out, &run_.services);
        Prepare(driver);
        for (size_t i = 0; i < script_.size(); ++i) {
            const std::string& line = script_[i];
            if (line.empty() || line[0] == '#') {
                continue;
            }
            const bool goOn = driver.Execute(line);
            const bool ok = driver.LastReply().value("ok", false) == true;
            // A stop after a command that finished lets the next one answer that it was not
            // run: the output then always ends on the command the stop cut.
            if (StopSignal() != 0 && !ok) {
                return {};
            }
            if (!ok) {
                return "--script " + run_.options.script->string() + ":" + std::to_string(i + 1) +
                       ": \"" + line + "\" failed: " + driver.LastReply().value("error", "");
            }
            if (!goOn) {
                break;
            }
        }
        return {};
    }

    // The script's driver, recorded with the run, drawing and covered as the window is.
    void Prepare(Driver& driver) {
        run_.session.ListenTo(driver);
        if (run_.options.saveCommands) {
            driver.SetSaveCommands(run_.options.saveCommands(run_.engine));
        }
        driver.SetDrawHook(drawFrame_);
        driver.SetTapCover([this](Vec2 point) { return compositor_.Cover(point); });
        driver.StopWhen([] { return StopSignal() != 0; });
        driver.FlushEvents();
    }

    // What the run printed after the picture was written, and its exit status.
    int Finish() {
        const std::filesystem::path& file = *run_.options.screenshot;
        if (run_.session.IsReplaying()) {
            std::cout << "wrote " << file.string() << "\n";
            return ReportReplay(run_);
        }
        run_.engine.Quit();
        run_.session.Finish();
        // With the event stream, as one more of its lines.
        if (run_.options.events) {
            std::cout << nlohmann::json{{"event", "screenshot"}, {"file", file.string()}}.dump()
                      << "\n";
        } else {
            std::cout << "wrote " << file.string() << "\n";
        }
        return 0;
    }

    DesktopRun run_;
    const OffscreenSurface& surface_;
    const std::vector<std::string>& script_;
    int frames_;
    Compositor compositor_;
    std::unique_ptr<DesktopNotifications> notifications_;
    const std::function<void()> drawFrame_ = [this] { DrawFrame(); };
};

}  // namespace

int PlayOffscreen(DesktopOptions options) {
    const OffscreenSurface surface(options);
    const std::vector<std::string> script =
        options.script ? ReadScript(*options.script) : std::vector<std::string>{};
    SimServices services = MakeDesktopServices(options);
    RecordingSession session(options, services);
    services.Provide(options.engine);
    // Scripts open nothing, unless a test names the opener to run; each open then waits for
    // its answer, so the run repeats.
    std::shared_ptr<DesktopUrlOpener> links;
    if (std::getenv("LUMIKA_URL_OPENER") != nullptr) {
        OpenLinksOnDesktop(options.engine, links, true);
    }
    Engine engine(std::move(options.engine));
    // A screenshot must not depend on the machine's network.
    engine.application().internetReachability = options.net.value_or(Reachability::Wifi);
    session.Attach(engine);
    engine.Boot();
    if (links) {
        links->SetStorePage(
            [&engine](const std::string& id) { return engine.settings().StorePageUrl(id); });
    }
    ScreenshotRun run({options, services, session, engine, links.get()}, surface, script);
    return run.Run();
}

}  // namespace lumika
