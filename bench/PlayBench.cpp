// Automated play on the shipped data with the real store: levels solved per second.
//
// Each iteration plays one level as a player would, one tap per frame: the word and the tiles
// are read from the store, the tiles are tapped in the word's order, the yellow continue is
// pressed on the win screen, and frames run until the next level is up and its blocker lifted.
// Every frame ends with the store's commit to a save folder on disk.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/GameComponents.h"
#include "game/level/LevelVariables.h"
#include "game/levels/LevelsDic.h"
#include "platform/Engine.h"
#include "platform/Utf8.h"
#include "services/sim/SimServices.h"
#include "state/SavedKeys.h"

namespace lumika {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// Far more than the win screen's longest path (about 3 s of game time).
constexpr int kFrameLimit = 600;

class PlayedGame {
public:
    PlayedGame() { Start(); }
    ~PlayedGame() { Stop(); }
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    // A fresh player in an empty save folder, the first board dealt.
    void Start() {
        Stop();
        static int counter = 0;
        folder_ =
            std::filesystem::temp_directory_path() /
            ("lumika-play-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder_);
        EngineOptions options;
        options.saveDir = folder_;
        options.seed = 7;
        options.startUtcTicks = 638448804000000000;  // 2024-03-01 09:00 UTC
        options.utcOffsetMinutes = 180;
        options.registerComponents = RegisterGameComponents;
        SimServices().Provide(options);
        engine_ = std::make_unique<Engine>(std::move(options));
        engine_->Boot();
        level_ = engine_->scene().FindComponent<LevelVariables>();
        Frame();
        Frame();  // analytics become ready after the first frame
    }

    // Plays the current level to the next one. Empty on success, else what went wrong.
    std::string PlayLevel() {
        Prefs& prefs = engine_->prefs();
        if (prefs.GetString("LevelVariablesSet") != "true") {
            return "no board is dealt";
        }
        const int32_t number = prefs.GetInt("LevelNumberSaved");
        for (const std::string& letter : SplitLetters(prefs.GetString("RightWord"))) {
            int tile = 0;
            for (int n = 1; n <= keys::kOptionSlots && tile == 0; ++n) {
                if (prefs.GetString(keys::OptionState(n).name) == "active" &&
                    prefs.GetString(keys::OptionLetter(n).name) == letter) {
                    tile = n;
                }
            }
            if (tile == 0) {
                return "level " + std::to_string(number) + " offers no tile " + letter;
            }
            level_->answer.OptionLetterClick(tile);
            Frame();
        }
        if (prefs.GetString("IsLevelCompleted") != "true") {
            return "level " + std::to_string(number) + " is not won after its word";
        }
        level_->winScreen.YellowBtnWinScreenClick();
        int frames = 0;
        while (prefs.GetInt("LevelNumberSaved") == number) {
            if (++frames > kFrameLimit) {
                return "level " + std::to_string(number) + " never moved on";
            }
            Frame();
        }
        while (level_->winScreen.BlockScreenAfterAnimationFull->ActiveSelf()) {
            if (++frames > kFrameLimit) {
                return "the board after level " + std::to_string(number) + " stays blocked";
            }
            Frame();
        }
        return {};
    }

    // True once the pack has no level left to play.
    bool PackFinished() const {
        return static_cast<int64_t>(level_->peers.levelsDic->LevelsList.Count()) <
               engine_->prefs().GetInt("LevelNumberSaved");
    }
    int64_t frames() const { return frames_; }

private:
    void Frame() {
        engine_->Frame(kFrameSeconds);
        ++frames_;
    }
    void Stop() {
        engine_.reset();
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

    std::filesystem::path folder_;
    std::unique_ptr<Engine> engine_;
    LevelVariables* level_ = nullptr;
    int64_t frames_ = 0;
};

void BM_PlayLevels(benchmark::State& state) {
    PlayedGame game;
    const int64_t framesBefore = game.frames();
    int64_t restarts = 0;
    for (auto _ : state) {
        const std::string error = game.PlayLevel();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        if (game.PackFinished()) {
            state.PauseTiming();
            game.Start();
            ++restarts;
            state.ResumeTiming();
        }
    }
    using benchmark::Counter;
    state.counters["levels_per_s"] =
        Counter(static_cast<double>(state.iterations()), Counter::kIsRate);
    state.counters["frames_per_level"] = Counter(
        static_cast<double>(game.frames() - framesBefore - 2 * restarts), Counter::kAvgIterations);
}
BENCHMARK(BM_PlayLevels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lumika
