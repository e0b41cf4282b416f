// The economy simulator's speed: one kind of player over the first 50 levels, from a fresh
// install each time (the whole pack for every kind should stay within a few seconds).
#include <benchmark/benchmark.h>

#include "econ/EconomySim.h"

namespace lumika::econ {
namespace {

void BM_EconomyFiftyLevels(benchmark::State& state) {
    const PlayerKind& kind = *FindKind("stuck-on-hard");
    RunOptions options;
    options.levels = 50;
    int64_t levels = 0;
    for (auto _ : state) {
        const std::vector<LevelRow> rows = RunKind(kind, options);
        benchmark::DoNotOptimize(rows.data());
        levels += static_cast<int64_t>(rows.size());
    }
    state.counters["levels_per_s"] =
        benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EconomyFiftyLevels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lumika::econ
