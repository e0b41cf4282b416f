// The running game on the shipped data: one steady frame, and a cold start to the first board.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/GameComponents.h"
#include "game/level/LevelVariables.h"
#include "game/shop/Core_UI.h"
#include "platform/Engine.h"
#include "services/sim/SimServices.h"

namespace lumika {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;

// An empty save folder of its own for every call.
std::filesystem::path FreshSaveFolder() {
    static int counter = 0;
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("lumika-game-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    return folder;
}

EngineOptions GameOptions(const std::filesystem::path& saveDir) {
    EngineOptions options;
    options.saveDir = saveDir;
    options.seed = 7;
    options.startUtcTicks = 638448804000000000;  // 2024-03-01 09:00 UTC
    options.utcOffsetMinutes = 180;
    options.registerComponents = RegisterGameComponents;
    SimServices().Provide(options);
    return options;
}

bool BoardIsUp(Engine& engine) {
    return engine.prefs().GetString("LevelVariablesSet") == "true";
}

void BM_SteadyFrame(benchmark::State& state) {
    const auto folder = FreshSaveFolder();
    {
        Engine engine(GameOptions(folder));
        engine.Boot();
        engine.Frame(kFrameSeconds);
        if (!BoardIsUp(engine)) {
            state.SkipWithError("the first frame generated no board");
            return;
        }
        for (auto _ : state) {
            engine.Frame(kFrameSeconds);
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SteadyFrame);

// A frame with the shop open while its coins count in and the offer cools down: every 24th
// frame a watched shop advert pays again, so a count-up is always running.
void BM_SteadyFrameShopCountingUp(benchmark::State& state) {
    const auto folder = FreshSaveFolder();
    {
        Engine engine(GameOptions(folder));
        engine.Boot();
        engine.Frame(kFrameSeconds);
        engine.Frame(kFrameSeconds);
        engine.scene().FindComponent<Core_UI>()->OpenShop();
        LevelVariables& level = *engine.scene().FindComponent<LevelVariables>();
        int frame = 0;
        for (auto _ : state) {
            if (frame++ % 24 == 0) {
                level.shop.PayAdvertReward();
            }
            engine.Frame(kFrameSeconds);
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SteadyFrameShopCountingUp);

void BM_ColdStartToBoard(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = FreshSaveFolder();
        state.ResumeTiming();

        auto engine = std::make_unique<Engine>(GameOptions(folder));
        engine->Boot();
        engine->Frame(kFrameSeconds);

        state.PauseTiming();
        const bool up = BoardIsUp(*engine);
        engine.reset();
        std::filesystem::remove_all(folder);
        if (!up) {
            state.SkipWithError("the first frame generated no board");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColdStartToBoard)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumika
