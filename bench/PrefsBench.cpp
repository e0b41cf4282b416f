/*
 * Times the two costs of Prefs: reading keys from a store in memory, and committing one tap's
 * writes to a store on disk. Both fill the same starting keys outside the timed loop.
 */
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/Prefs.h"

namespace lumika {
namespace {

constexpr int kStoreKeys = 200;

// A store shaped like a player's: per-level answers and stars plus a few globals.
void FillStore(Prefs& prefs) {
    // Two keys per level, so 200 keys make levels 0 to 99, and the level 57 used below exists with
    // 57 % 4 = 1 star.
    for (int i = 0; i < kStoreKeys / 2; ++i) {
        prefs.SetString("level." + std::to_string(i) + ".opened", "ЛУМИКА");
        prefs.SetInt("level." + std::to_string(i) + ".stars", i % 4);
    }
    prefs.Commit();
}

void BM_PrefsRead(benchmark::State& state) {
    auto prefs = Prefs::InMemory();
    FillStore(*prefs);
    for (auto _ : state) {
        benchmark::DoNotOptimize(prefs->GetString("level.57.opened"));
        benchmark::DoNotOptimize(prefs->GetInt("level.57.stars"));
    }
}
BENCHMARK(BM_PrefsRead);

void BM_PrefsCommitTapWrites(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("lumika-prefs-bench-" + std::to_string(::getpid()));
    {
        auto prefs = Prefs::Open(folder / "prefs.db");
        FillStore(*prefs);
        int tap = 0;
        // A new stamp per tap changes every value, so no commit repeats the one before.
        for (auto _ : state) {
            // One tap: the opened letters, the hint state, the balance.
            const std::string stamp = std::to_string(++tap);
            prefs->SetString("level.57.opened", "ЛУМ" + stamp);
            prefs->SetString("level.57.hint", "2:" + stamp);
            prefs->SetString("lastSeen", "-858492323285477" + stamp);
            prefs->SetString("currentLevelState", "tiles:" + stamp);
            prefs->SetInt("BalanceCoins", tap);
            prefs->Commit();
        }
    }
    // Runs after the inner scope has closed the store, so its files are no longer in use.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsCommitTapWrites);

}  // namespace
}  // namespace lumika
