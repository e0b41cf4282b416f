// lumika-fuzz: seeded random play of the whole game in this process, through the driver, with
// the board's invariants checked on every commit and after every action. Built with ASan and
// UBSan in the asan preset, so the game code itself runs sanitized. See docs/testing.md.
//
//   lumika-fuzz [--seed S] [--actions N] [--seeds K] [--verbose] [--trace]
//
// Runs seeds S … S+K−1 with N actions each; the same seed and count repeat the same run.
// --verbose prints a summary per seed, --trace every action with the board after it.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "game/LevelVariables.h"
#include "hosts/sim/Driver.h"
#include "hosts/sim/SimServices.h"
#include "platform/Engine.h"
#include "platform/Utf8.h"
#include "platform/scene/Layout.h"
#include "state/SavedKeys.h"
#include "support/BoardInvariants.h"
#include "support/SplitMix.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define LUMIKA_FUZZ_DEATH_CALLBACK 1
#endif

namespace lumika {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using Rng = testing::SplitMix;

// Where a crash report says which run to repeat; written before every action.
char gWhere[160] = "lumika-fuzz: starting\n";

void ReportWhere() {
    const ssize_t ignored = ::write(STDERR_FILENO, gWhere, std::strlen(gWhere));
    (void)ignored;
}

void OnFatalSignal(int signal) {
    ReportWhere();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Enough recent commands to see how a failure came about.
constexpr size_t kHistory = 40;

class Fuzzer {
public:
    Fuzzer(uint64_t seed, fs::path saveDir, bool verbose, bool trace)
        : seed_(seed), rng_(seed), saveDir_(std::move(saveDir)), verbose_(verbose), trace_(trace) {}

    // False after printing the first failure.
    bool Run(long actions) {
        fs::remove_all(saveDir_);
        Boot(ParseIsoLocal("2024-03-01T12:00:00").value() - 180 * 600'000'000LL, 180);
        if (!Execute("frame")) {
            return false;
        }
        phaseLeft_ = rng_.Between(300, 2000);
        for (action_ = 0; action_ < actions; ++action_) {
            std::snprintf(gWhere, sizeof gWhere,
                          "lumika-fuzz: died in seed %llu, action %ld (repeat with --seed %llu "
                          "--actions %ld)\n",
                          static_cast<unsigned long long>(seed_), action_,
                          static_cast<unsigned long long>(seed_), action_ + 1);
            if (!Step()) {
                return false;
            }
        }
        if (verbose_) {
            std::cerr << "seed " << seed_ << ": " << actions << " actions, " << frames_
                      << " frames, " << commits_ << " commits, " << restarts_ << " restarts, "
                      << levelsWon_ << " levels won, level " << IntOf(last_, "LevelNumberSaved")
                      << ", progress checked on " << progressChecks_ << " of " << checks_
                      << " states\n";
        }
        driver_.reset();
        engine_.reset();
        fs::remove_all(saveDir_);
        return true;
    }

private:
    void Boot(int64_t utcTicks, int utcOffsetMinutes) {
        EngineOptions options;
        options.saveDir = saveDir_;
        options.seed = seed_ + restarts_;
        options.startUtcTicks = utcTicks;
        options.utcOffsetMinutes = utcOffsetMinutes;
        options.registerComponents = RegisterGameComponents;
        SimServices().Provide(options);
        engine_ = std::make_unique<Engine>(std::move(options));
        driver_ = std::make_unique<Driver>(*engine_, out_);
        engine_->SetCommitListener([this] {
            ++commits_;
            Check("the commit of frame " + std::to_string(engine_->frameClock().FrameCount()));
        });
        engine_->Boot();
        CollectTargets();
    }

    // Every operation of every component type in the scene, and the scene's buttons.
    void CollectTargets() {
        operations_.clear();
        fields_.clear();
        std::vector<std::string> seen;
        for (Component* component : engine_->scene().AllComponents()) {
            const ComponentType& type = component->Type();
            if (std::find(seen.begin(), seen.end(), type.name) != seen.end()) {
                continue;
            }
            seen.push_back(type.name);
            for (const OperationBinding& op : type.operations) {
                operations_.push_back({type.name + "." + op.name, op.takesInt});
            }
            for (const FieldBinding& field : type.fields) {
                fields_.push_back(type.name + "." + field.name);
            }
        }
        objects_.clear();
        for (GameObject* object : engine_->scene().Objects()) {
            objects_.push_back(object->Name());
        }
    }

    // One random action, then the checks. False after printing a failure.
    //
    // The run alternates between the player's phases, which act as a player can (taps,
    // frames, the app's life cycle, clocks, network), and the developer's phases, which also
    // call every operation of every component directly. A direct call may leave a level, deal
    // anew or leave the scene out of step with the store, so how the level moves is not checked
    // from the first call of such a phase until the restart that ends it, when the scene is
    // built from the store again. The board itself is checked all the time.
    bool Step() {
        if (phaseLeft_-- <= 0) {
            const bool wasDeveloper = developerPhase_;
            developerPhase_ = !developerPhase_;
            phaseLeft_ = developerPhase_ ? rng_.Between(100, 800) : rng_.Between(300, 2000);
            if (wasDeveloper) {
                return Restart();
            }
        }
        const uint64_t roll = rng_.Below(1000);
        if (roll < 1) {
            return Restart();
        }
        if (developerPhase_ && roll < 250) {
            // Past the first call of the phase the scene may disagree with the store.
            progressHeld_ = true;
            const std::string command = CallOperation();
            // The board reset on its own leaves the joined answer to the deal that normally
            // follows it; until the answer is redrawn it may be stale.
            if (command == "call LevelsDic.ClearPrefsLevelData") {
                staleAnswer_ = true;
            }
            if (command == "call LevelVariables.RemoveBoosterClicked") {
                removedOn_ = TextOf(last_, "RightWord") + "@" +
                             std::to_string(IntOf(last_, "LevelNumberSaved"));
            }
            return Execute(command);
        }
        std::string command;
        if (roll < 120) {
            command = GoodMove();
        } else if (roll < 520) {
            command = TapNearButton();
        } else if (roll < 580) {
            command = "tapat " + std::to_string(rng_.Between(-40, 1330)) + " " +
                      std::to_string(rng_.Between(-40, 2836));
        } else if (roll < 820) {
            const uint64_t kind = rng_.Below(10);
            const int64_t frames = kind < 6   ? 1
                                   : kind < 9 ? rng_.Between(2, 10)
                                              : rng_.Between(11, 60);
            command = "frame " + std::to_string(frames);
        } else if (roll < 870) {
            // Long enough, now and then, for the win screen's count-up to end.
            command = "wait " + std::to_string(rng_.Between(1, 400) / 100.0);
        } else if (roll < 890) {
            command = rng_.Chance(0.5) ? "pause" : "resume";
        } else if (roll < 905) {
            command = rng_.Chance(0.5) ? "focus true" : "focus false";
        } else if (roll < 925) {
            command = ClockJump();
        } else if (roll < 935) {
            command = TimeZone();
        } else if (roll < 945) {
            static constexpr const char* kNets[] = {"net none", "net mobile", "net wifi"};
            command = kNets[rng_.Below(3)];
        } else if (roll < 975) {
            command = "field " + fields_[rng_.Below(fields_.size())];
        } else {
            command = "get " + objects_[rng_.Below(objects_.size())];
        }
        return Execute(command);
    }

    bool Execute(const std::string& command) {
        Remember(command);
        json reply;
        const uint64_t framesBefore = engine_->frameClock().FrameCount();
        try {
            reply = driver_->Run(command);
        } catch (const std::exception& e) {
            return Fail(command, {std::string("an exception escaped: ") + e.what()});
        }
        if (!reply.value("ok", false)) {
            return Fail(command, {"the driver refused it: " + reply.dump()});
        }
        frames_ += engine_->frameClock().FrameCount() - framesBefore;
        return Flush(command);
    }

    // Prints the effects into the void (the printing runs too) and checks the live store.
    bool Flush(const std::string& command) {
        driver_->FlushEvents();
        out_.str({});
        // Without pending changes the store is as its last commit left it, and that was checked.
        if (engine_->prefs().PendingCount() > 0) {
            Check("after the action");
        }
        if (!problems_.empty()) {
            return Fail(command, problems_);
        }
        if (trace_) {
            std::cerr << action_ << ": " << command << " -> " << DescribeBoard(last_)
                      << (progressHeld_ ? " (held)" : "") << "\n";
        }
        return true;
    }

    // The game is closed and started again on its save folder: it must come back as it was.
    bool Restart() {
        const std::string command = "quit (and start again)";
        Remember(command);
        driver_->Run("quit");
        driver_->FlushEvents();
        out_.str({});
        const uint64_t before = engine_->prefs().Digest();
        const SavedState state = ReadBoard(engine_->prefs());
        const WallClock clock = engine_->wallClock();
        driver_.reset();
        engine_.reset();
        ++restarts_;
        const uint64_t after = Prefs::Open(saveDir_ / "prefs.db")->Digest();
        if (after != before) {
            return Fail(command, {"the store came back as " + DigestText(after) +
                                      ", it was closed as " + DigestText(before),
                                  "closed as: " + DescribeBoard(state)});
        }
        Boot(clock.UtcTicks() + rng_.Between(0, 3600) * 10'000'000LL, clock.UtcOffsetMinutes());
        // The scene is built from the store again: the level's moves count from here. As on a
        // device, the game has its first frame before any input.
        progressHeld_ = false;
        return Flush(command) && Execute("frame");
    }

    void Check(const std::string& when) {
        const SavedState state = ReadBoard(engine_->prefs());
        ++checks_;
        if (staleAnswer_ && AnswerFollowsSlots(state)) {
            staleAnswer_ = false;  // redrawn
        }
        // The removal holds for the board it was made on; a new deal starts clean.
        const std::string board =
            TextOf(state, "RightWord") + "@" + std::to_string(IntOf(state, "LevelNumberSaved"));
        const BoardAllowance allowance{.staleAnswer = staleAnswer_,
                                       .tilesRemoved = !removedOn_.empty() && removedOn_ == board};
        for (const std::string& problem : BoardProblems(state, allowance)) {
            problems_.push_back(when + ": " + problem);
        }
        if (!progressHeld_) {
            ++progressChecks_;
            for (const std::string& problem : ProgressProblems(last_, state)) {
                problems_.push_back(when + ": " + problem);
            }
        }
        if (IntOf(state, "LevelNumberSaved") > IntOf(last_, "LevelNumberSaved") && !last_.empty()) {
            ++levelsWon_;
        }
        if (!problems_.empty() && !failedState_) {
            failedBefore_ = last_;
            failedState_ = true;
        }
        last_ = state;
    }

    std::string TapNearButton() {
        ApplyLayout(engine_->scene());
        std::vector<Rect> rects;
        for (GameObject* object : engine_->scene().Objects()) {
            if (object->button && object->ActiveInHierarchy()) {
                rects.push_back(object->rectTransform().WorldRect());
            }
        }
        if (rects.empty()) {
            return "tapat " + std::to_string(rng_.Between(0, 1290)) + " " +
                   std::to_string(rng_.Between(0, 2796));
        }
        const Rect& r = rects[rng_.Below(rects.size())];
        // Mostly the centre, sometimes anywhere on the button or just beside it.
        const double spread = rng_.Chance(0.6) ? 0.0 : rng_.Chance(0.8) ? 0.5 : 0.7;
        const Vec2 centre = r.Center();
        const double x = centre.x + (rng_.Unit() * 2 - 1) * spread * r.width;
        const double y = centre.y + (rng_.Unit() * 2 - 1) * spread * r.height;
        char text[64];
        std::snprintf(text, sizeof text, "tapat %.1f %.1f", x, y);
        return text;
    }

    // What a player who knows the word taps: a wrong letter back, the next right letter, or on
    // the win screen a continue button; so levels are won, not only begun.
    std::string GoodMove() {
        const Prefs& prefs = engine_->prefs();
        std::string target;
        if (prefs.GetString("IsLevelCompleted") == "true") {
            target = rng_.Chance(0.7) ? "WinButtonNoReward" : "WinTxtContinue";
        } else {
            const std::vector<std::string> word = SplitLetters(prefs.GetString("RightWord"));
            size_t filled = 0;
            bool wrong = false;
            for (int k = 1; k <= keys::kAnswerSlots; ++k) {
                const std::string letter = prefs.GetString(keys::AnswerLetter(k).name);
                if (!letter.empty()) {
                    wrong = wrong || filled >= word.size() || letter != word[filled];
                    filled = static_cast<size_t>(k);
                }
            }
            if (wrong) {
                target = "ObjAnswerLetter" + std::to_string(filled);
            }
            for (int n = 1; n <= keys::kOptionSlots && target.empty() && filled < word.size();
                 ++n) {
                if (prefs.GetString(keys::OptionState(n).name) == "active" &&
                    prefs.GetString(keys::OptionLetter(n).name) == word[filled]) {
                    target = "LetterElement" + std::to_string(n);
                }
            }
        }
        GameObject* object = target.empty() ? nullptr : engine_->scene().Find(target);
        if (object == nullptr) {
            return "frame";
        }
        ApplyLayout(engine_->scene());
        const Vec2 centre = object->rectTransform().WorldRect().Center();
        char text[64];
        std::snprintf(text, sizeof text, "tapat %.1f %.1f", centre.x, centre.y);
        return text;
    }

    std::string ClockJump() {
        const uint64_t kind = rng_.Below(10);
        const int64_t seconds = kind < 7   ? rng_.Between(1, 3600)
                                : kind < 9 ? rng_.Between(3600, 30 * 86400)
                                           : rng_.Between(30 * 86400, 400 * 86400);
        return std::string("clock ") + (rng_.Chance(0.5) ? "+" : "-") + std::to_string(seconds);
    }

    std::string TimeZone() {
        const int64_t quarters = rng_.Between(-48, 56);  // −12:00 … +14:00
        const int64_t minutes = quarters * 15;
        char text[32];
        std::snprintf(text, sizeof text, "tz %c%02lld:%02lld", minutes < 0 ? '-' : '+',
                      static_cast<long long>(std::abs(minutes) / 60),
                      static_cast<long long>(std::abs(minutes) % 60));
        return text;
    }

    std::string CallOperation() {
        const auto& [name, takesInt] = operations_[rng_.Below(operations_.size())];
        if (!takesInt) {
            return "call " + name;
        }
        int64_t argument = 0;
        const uint64_t kind = rng_.Below(10);
        if (kind < 6) {
            argument = rng_.Between(-1, 14);
        } else if (kind < 8) {
            argument = rng_.Between(0, 100);
        } else if (kind < 9) {
            static constexpr int64_t kEdges[] = {
                std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min() + 1,
                std::numeric_limits<int32_t>::max() - 1, std::numeric_limits<int32_t>::max()};
            argument = kEdges[rng_.Below(4)];
        } else {
            argument = static_cast<int32_t>(rng_.Next());
        }
        return "call " + name + " " + std::to_string(argument);
    }

    void Remember(const std::string& command) {
        history_.push_back(std::to_string(action_) + ": " + command);
        if (history_.size() > kHistory) {
            history_.pop_front();
        }
    }

    bool Fail(const std::string& command, const std::vector<std::string>& problems) {
        std::cerr << "lumika-fuzz: seed " << seed_ << ", action " << action_ << " (" << command
                  << ") broke the game:\n";
        for (const std::string& problem : problems) {
            std::cerr << "  " << problem << "\n";
        }
        if (failedState_) {
            std::cerr << "before: " << DescribeBoard(failedBefore_) << "\n";
        }
        std::cerr << "now:    " << DescribeBoard(ReadBoard(engine_->prefs())) << "\n"
                  << "last commands:\n";
        for (const std::string& line : history_) {
            std::cerr << "  " << line << "\n";
        }
        std::cerr << "repeat with: lumika-fuzz --seed " << seed_ << " --actions " << action_ + 1
                  << "\n";
        return false;
    }

    struct OperationName {
        std::string name;
        bool takesInt;
    };

    uint64_t seed_;
    Rng rng_;
    fs::path saveDir_;
    bool verbose_;
    bool trace_;
    std::ostringstream out_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Driver> driver_;
    std::vector<OperationName> operations_;
    std::vector<std::string> fields_;
    std::vector<std::string> objects_;
    std::deque<std::string> history_;
    SavedState last_;
    SavedState failedBefore_;
    bool failedState_ = false;
    bool progressHeld_ = false;
    bool staleAnswer_ = false;
    std::string removedOn_;  // the board ("word@level") the remove step was called on alone
    bool developerPhase_ = false;
    int64_t phaseLeft_ = 0;
    std::vector<std::string> problems_;
    long action_ = 0;
    uint64_t frames_ = 0;
    uint64_t commits_ = 0;
    uint64_t restarts_ = 0;
    uint64_t levelsWon_ = 0;
    uint64_t checks_ = 0;
    uint64_t progressChecks_ = 0;
};

int Usage(const char* problem) {
    std::cerr << "lumika-fuzz: " << problem << "\n"
              << "usage: lumika-fuzz [--seed S] [--actions N] [--seeds K] [--verbose] [--trace]\n";
    return 2;
}

int Main(int argc, char** argv) {
    uint64_t seed = 1;
    long actions = 10000;
    long seeds = 1;
    bool verbose = false;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--verbose" || flag == "--trace") {
            (flag == "--verbose" ? verbose : trace) = true;
            continue;
        }
        if (i + 1 >= argc) {
            return Usage("a value is missing");
        }
        char* end = nullptr;
        const unsigned long long value = std::strtoull(argv[++i], &end, 10);
        if (*end != '\0') {
            return Usage("not a whole number");
        }
        if (flag == "--seed") {
            seed = value;
        } else if (flag == "--actions") {
            actions = static_cast<long>(value);
        } else if (flag == "--seeds") {
            seeds = static_cast<long>(value);
        } else {
            return Usage("unknown option");
        }
    }
#ifdef LUMIKA_FUZZ_DEATH_CALLBACK
    __sanitizer_set_death_callback(ReportWhere);
#endif
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) {
        std::signal(signal, OnFatalSignal);
    }
    const fs::path root = fs::temp_directory_path() / ("lumika-fuzz-" + std::to_string(::getpid()));
    for (long i = 0; i < seeds; ++i) {
        Fuzzer fuzzer(seed + static_cast<uint64_t>(i), root / std::to_string(i), verbose, trace);
        if (!fuzzer.Run(actions)) {
            std::cerr << "the save folder is kept: " << (root / std::to_string(i)).string() << "\n";
            return 1;
        }
    }
    fs::remove_all(root);
    std::cout << "lumika-fuzz: " << seeds << " seed(s) from " << seed << ", " << actions
              << " actions each: no faults\n";
    return 0;
}

}  // namespace
}  // namespace lumika

int main(int argc, char** argv) {
    return lumika::Main(argc, argv);
}
