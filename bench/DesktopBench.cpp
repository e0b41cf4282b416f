// The desktop game's drawing: time to the first drawn frame, a steady drawn frame, and the
// peak memory of the process. Drawn off-screen with SDL's software renderer, as screenshots are.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>

#include "game/GameComponents.h"
#include "hosts/sdl/SdlSceneRenderer.h"
#include "hosts/sim/SimServices.h"
#include "platform/Engine.h"
#include "platform/scene/Tween.h"

namespace lumika {
namespace {

constexpr double kFrame = 1.0 / 60;

struct OffscreenTarget {
    OffscreenTarget() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_Init(SDL_INIT_VIDEO);
        IMG_Init(IMG_INIT_PNG);
        TTF_Init();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 645, 1398, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~OffscreenTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

std::unique_ptr<Engine> BootGame() {
    EngineOptions options;
    options.registerComponents = RegisterGameComponents;
    SimServices().Provide(options);
    auto engine = std::make_unique<Engine>(std::move(options));
    engine->Boot();
    return engine;
}

double PeakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_FirstDrawnFrame(benchmark::State& state) {
    OffscreenTarget target;
    for (auto _ : state) {
        auto engine = BootGame();
        SdlSceneRenderer renderer(target.renderer, engine->resources());
        TweenPlayer tweens;
        engine->Frame(kFrame, [&] {
            tweens.Observe(engine->scene(), engine->frameClock().Time());
            renderer.Draw(engine->scene(), tweens, engine->frameClock().Time());
        });
        benchmark::DoNotOptimize(target.surface->pixels);
    }
    state.counters["peak_MiB"] = PeakMemoryMiB();
}
BENCHMARK(BM_FirstDrawnFrame)->Unit(benchmark::kMillisecond);

void BM_SteadyDrawnFrame(benchmark::State& state) {
    OffscreenTarget target;
    auto engine = BootGame();
    SdlSceneRenderer renderer(target.renderer, engine->resources());
    TweenPlayer tweens;
    const auto draw = [&] {
        tweens.Observe(engine->scene(), engine->frameClock().Time());
        renderer.Draw(engine->scene(), tweens, engine->frameClock().Time());
    };
    for (int i = 0; i < 10; ++i) {
        engine->Frame(kFrame, draw);  // textures made, level dealt
    }
    for (auto _ : state) {
        engine->Frame(kFrame, draw);
    }
    state.counters["peak_MiB"] = PeakMemoryMiB();
}
BENCHMARK(BM_SteadyDrawnFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumika
