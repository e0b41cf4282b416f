// The desktop game's drawing: time to the first drawn frame, a steady frame in which nothing
// moves, a frame of the win screen while it animates, and the peak memory of the process.
// Drawn off-screen with SDL's software renderer, as screenshots are.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>

#include "game/GameComponents.h"
#include "game/level/LevelVariables.h"
#include "hosts/desktop/SdlSceneRenderer.h"
#include "platform/Engine.h"
#include "platform/Utf8.h"
#include "platform/scene/Tween.h"
#include "services/sim/SimServices.h"
#include "state/SavedKeys.h"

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
        SdlSceneRenderer renderer(target.renderer, engine->resources(),
                                  target.surface->format->format);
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
    SdlSceneRenderer renderer(target.renderer, engine->resources(), target.surface->format->format);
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

// Taps the tiles of the dealt word in its order; false when the board does not offer them.
bool SolveLevel(Engine& engine) {
    Prefs& prefs = engine.prefs();
    auto* level = engine.scene().FindComponent<LevelVariables>();
    for (const std::string& letter : SplitLetters(keys::RightWord.Get(prefs))) {
        int tile = 0;
        for (int n = 1; n <= keys::kOptionSlots && tile == 0; ++n) {
            if (prefs.GetString(keys::OptionState(n).name) == "active" &&
                prefs.GetString(keys::OptionLetter(n).name) == letter) {
                tile = n;
            }
        }
        if (tile == 0) {
            return false;
        }
        level->answer.OptionLetterClick(tile);
    }
    return keys::IsLevelCompleted.IsTrue(prefs);
}

// The win screen of a solved level 1 after the yellow continue: the ray wheel turns, the coins
// fly to the balance, the sparks and the buttons pulse. The frames measured all lie between the
// press and the blocker that closes the screen, so each one is the same kind of frame.
constexpr int kWinScreenFrames = 90;

void BM_AnimatedWinScreenFrame(benchmark::State& state) {
    OffscreenTarget target;
    auto engine = BootGame();
    SdlSceneRenderer renderer(target.renderer, engine->resources(), target.surface->format->format);
    TweenPlayer tweens;
    const auto draw = [&] {
        tweens.Observe(engine->scene(), engine->frameClock().Time());
        renderer.Draw(engine->scene(), tweens, engine->frameClock().Time());
    };
    for (int i = 0; i < 10; ++i) {
        engine->Frame(kFrame, draw);
    }
    if (!SolveLevel(*engine)) {
        state.SkipWithError("level 1 is not won after its word");
        return;
    }
    for (int i = 0; i < 90; ++i) {
        engine->Frame(kFrame, draw);  // the entrance plays, every size of a pulse is made
    }
    engine->scene().FindComponent<LevelVariables>()->winScreen.YellowBtnWinScreenClick();
    for (int i = 0; i < 2; ++i) {
        engine->Frame(kFrame, draw);  // the flying coins' sprite is made
    }
    for (auto _ : state) {
        engine->Frame(kFrame, draw);
    }
    state.counters["peak_MiB"] = PeakMemoryMiB();
}
BENCHMARK(BM_AnimatedWinScreenFrame)->Unit(benchmark::kMillisecond)->Iterations(kWinScreenFrames);

}  // namespace
}  // namespace lumika
