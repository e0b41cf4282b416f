// lumika-fuzz: seeded random play of the whole game in this process, through the driver, with
// the board's invariants checked on every commit and after every action. Built with ASan and
// UBSan in the asan preset, so the game code itself runs sanitized. See docs/testing.md.
//
//   lumika-fuzz [--seed S] [--actions N] [--seeds K] [--dump FILE] [--record DIR] [--verbose]
//               [--trace]
//
// Runs seeds S … S+K−1 with N actions each; the same seed and count repeat the same run.
// --verbose prints a summary per seed, --trace every action with the board after it.
// Every start of the game is recorded as lumika-sim --record writes it; a failure keeps the
// recording of the start it happened in as FILE (default lumika-fuzz-seed<S>.jsonl), which
// lumika-sim --replay plays again. --record DIR keeps every start's recording, passing or not.
// Now and then the game is closed and started again on its save folder: by a quit, or as a
// kill leaves it (the store as its last commit wrote it), often while coins count in.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/GameComponents.h"
#include "game/board/KeyboardPlay.h"
#include "game/level/LevelVariables.h"
#include "hosts/headless/Driver.h"
#include "hosts/replay/Recorder.h"
#include "hosts/replay/Recording.h"
#include "platform/Engine.h"
#include "platform/SplitMix.h"
#include "platform/Utf8.h"
#include "platform/scene/Layout.h"
#include "services/sim/SimServices.h"
#include "state/GameDates.h"
#include "state/SavedKeys.h"
#include "support/BoardInvariants.h"
#include "support/EconomyRules.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define LUMIKA_FUZZ_DEATH_CALLBACK 1
#endif

namespace lumika {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using Rng = SplitMix;

// Where a crash report says which run to repeat; written before every action.
char gWhere[160] = "lumika-fuzz: starting\n";
// The recording of the running start and where a crash keeps it, with the line that says so:
// set before the start, since the crash may come where nothing but system calls is safe.
char gRecording[4096];
char gDump[4096];
char gDumpNote[8400];

void Say(const char* text) {
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// The recorder writes every line through to the file, so the copy holds all up to the crash.
void KeepRecordingOnDeath() {
    if (gRecording[0] == '\0' || gDump[0] == '\0') {
        return;
    }
    const int in = ::open(gRecording, O_RDONLY | O_CLOEXEC);
    const int out = ::open(gDump, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool copied = in >= 0 && out >= 0;
    char chunk[8192];
    for (ssize_t n = 0; copied && (n = ::read(in, chunk, sizeof chunk)) != 0;) {
        copied = n > 0 && ::write(out, chunk, static_cast<size_t>(n)) == n;
    }
    for (const int fd : {in, out}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Say(copied ? gDumpNote : "lumika-fuzz: the recording could not be kept\n");
}

void ReportWhere() {
    Say(gWhere);
    KeepRecordingOnDeath();
}

void OnFatalSignal(int signal) {
    ReportWhere();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Enough recent commands to see how a failure came about.
constexpr size_t kHistory = 40;

// The line that plays a kept recording again.
std::string ReplayCommand(const fs::path& recording) {
    return std::string(LUMIKA_SIM_BINARY) + " --replay " + recording.string() + " --check";
}

// Where each start of the game is recorded, and what is kept of it.
struct Recordings {
    fs::path folder;
    bool keepAll = false;  // every start's file stays, not only a failing one's
    fs::path dump;         // the failing start's copy
};

class Fuzzer {
public:
    Fuzzer(uint64_t seed, fs::path saveDir, Recordings recordings, bool verbose, bool trace)
        : seed_(seed),
          rng_(seed),
          saveDir_(std::move(saveDir)),
          recordings_(std::move(recordings)),
          verbose_(verbose),
          trace_(trace) {}

    // False after printing the first failure.
    bool Run(long actions) {
        fs::remove_all(saveDir_);
        Boot(ParseIsoLocal("2024-03-01T12:00:00").value() - 180 * 600'000'000LL, 180);
        economy_.emplace(LevelDifficulties{LevelList("HardLevels"), LevelList("SuperHardLevels")},
                         Gifts(), 0, BoosterPrices{Price("Reveal"), Price("Remove")});
        economy_->Reset(ReadBoard(engine_->prefs()));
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
            const EconomyRules::Counts& c = economy_->counts();
            std::cerr << "  adverts: " << loads_[0] << " loads ok, " << loads_[1] << " failed, "
                      << ends_[0] << " watched (" << adverts_.doubleReports()
                      << " rewards reported twice, " << adverts_.lateRewards() << " late, "
                      << adverts_.lateDropped() << " late ones dropped for the next advert), "
                      << ends_[1] << " closed early, " << ends_[2] << " failed to show; "
                      << shopOpened_ << " shop openings, " << offerPressed_ << " offer and "
                      << rewardPressed_ << " reward presses\n"
                      << "  coins checked: " << c.shopAdverts << " shop adverts (" << c.shopPayouts
                      << " paid in full), " << c.winScreenAdverts << " win-screen adverts; "
                      << c.rewards << " levels decided by the reward and " << c.continues
                      << " by a continue, " << c.topUps << " topped up, " << c.leftAtStart
                      << " left by the next start; " << c.coolDownsStarted
                      << " cool-downs started, " << c.coolDownsEnded << " ended, " << acrossEnd_
                      << " clock jumps across an end, " << c.restoredCooling
                      << " restarts during one; " << c.gifts << " welcome-back gifts, "
                      << c.devCoins << " presses of the tester's coins, " << freeLetters_
                      << " free hint letters\n"
                      << "  restarts with coins owed: " << owingRestarts_[1] << " kills, "
                      << owingRestarts_[0] << " quits (";
            for (size_t k = 0; k < kPayoutKinds; ++k) {
                std::cerr << (k > 0 ? ", " : "") << owingBy_[1][k] << " and " << owingBy_[0][k]
                          << " " << PayoutName(static_cast<PayoutKind>(k));
            }
            std::cerr << ")\n";
        }
        driver_.reset();
        engine_.reset();
        services_.reset();
        recorder_.reset();
        DropRecording(recording_);
        DropRecording(previous_);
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
        options.keyTarget = KeyTarget;
        // Hard and very hard levels far more often than the shipped lists have them, so the
        // win screen offers its reward often and every size of payout comes up.
        nlohmann::json hard = nlohmann::json::array();
        nlohmann::json superHard = nlohmann::json::array();
        for (int level = 2; level <= 600; ++level) {
            if (level % 3 == 0) {
                hard.push_back(level);
            } else if (level % 5 == 1) {
                superHard.push_back(level);
            }
        }
        options.fieldOverrides.emplace_back("WinScreenLogic.HardLevels", hard);
        options.fieldOverrides.emplace_back("WinScreenLogic.SuperHardLevels", superHard);
        // Adverts load, show and end only when the fuzzer says, so every order of it happens.
        services_ = std::make_unique<SimServices>(AnalyticsMode::Auto, AdsMode::Manual);
        StartRecording();
        services_->Provide(options);
        engine_ = std::make_unique<Engine>(std::move(options));
        driver_ = std::make_unique<Driver>(*engine_, out_, services_.get());
        recorder_->Attach(*engine_);
        recorder_->ListenTo(*driver_);
        engine_->SetCommitListener([this] {
            ++commits_;
            diskDigest_ = engine_->prefs().Digest();
            Check("the commit of frame " + std::to_string(engine_->frameClock().FrameCount()));
        });
        engine_->Boot();
        CollectTargets();
    }

    // Each start has a recording of its own, which begins with the store the one before left.
    // A finished start's file stays until the start after it is over too: a fault that the
    // restart finds lies in the start before.
    void StartRecording() {
        DropRecording(previous_);
        previous_ = recording_;
        recording_ = recordings_.folder / ("seed" + std::to_string(seed_) + "-start" +
                                           std::to_string(restarts_ + 1) + ".jsonl");
        shown_ = recording_;
        recorder_.emplace(recording_);
        recorder_->ListenTo(*services_);
        std::snprintf(gRecording, sizeof gRecording, "%s", recording_.c_str());
        std::snprintf(gDump, sizeof gDump, "%s", recordings_.dump.c_str());
        std::snprintf(gDumpNote, sizeof gDumpNote,
                      "the recording of this start of the game is kept: %s\nreplay with: %s\n",
                      gDump, ReplayCommand(gDump).c_str());
    }

    void DropRecording(const fs::path& file) const {
        if (!recordings_.keepAll && !file.empty()) {
            std::error_code ignored;
            fs::remove(file, ignored);
        }
    }

    // The start that shows the failure, copied where it is kept.
    void KeepRecording() const {
        if (shown_.empty()) {
            return;
        }
        std::error_code ec;
        fs::copy_file(shown_, recordings_.dump, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::cerr << "the recording " << shown_.string() << " could not be kept as "
                      << recordings_.dump.string() << ": " << ec.message() << "\n";
            return;
        }
        std::cerr << "the recording of this start of the game is kept: "
                  << recordings_.dump.string()
                  << "\nreplay with: " << ReplayCommand(recordings_.dump) << "\n";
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
                // The tester's import puts an earlier save in place and ends the game, so
                // the play after it is no play at all; SaveTransferTest covers it.
                if (type.name == "LevelVariables" && op.name == "DEV_ImportSave") {
                    continue;
                }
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
                return Restart(false);
            }
        }
        const uint64_t roll = rng_.Below(1000);
        if (roll < 1) {
            return Restart(rng_.Chance(0.5));
        }
        // Inside a count-up, now and then: a quit, or a kill, leaves coins owed. The rarer ones
        // (the reward's, a gift's, a top-up's) more often.
        if (!developerPhase_ && engine_->prefs().GetInt("CoinsOwed") > 0) {
            const std::vector<PayoutKind> counting = economy_->Counting();
            const bool rare = std::any_of(counting.begin(), counting.end(), [](PayoutKind kind) {
                return kind != PayoutKind::Continue && kind != PayoutKind::ShopAdvert;
            });
            if (rng_.Chance(rare ? 0.1 : 0.02)) {
                return Restart(rng_.Chance(0.6));
            }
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
            calledOn_ = DealOf(last_);
            if (command == "call LevelVariables.RemoveBoosterClicked") {
                removedOn_ = DealOf(last_);
            }
            return Execute(command);
        }
        // An advert covers the screen: a player can only wait, end it or leave the app.
        if (!developerPhase_ && services_->rewardedAds()->Showing()) {
            return Execute(roll < 500 ? AdvertEnd() : Elsewhere(roll));
        }
        std::string command;
        if (roll == 999 && rng_.Chance(0.2)) {
            // The tester's panel's coin button, now and then.
            command = "call LevelVariables.DEV_Plus1000Coins";
        } else if (roll < 180) {
            command = GoodMove();
        } else if (roll < 400) {
            command = TapNearButton();
        } else if (roll < 430) {
            command = TapInside(-40, 1330, -40, 2836);
        } else if (roll < 580) {
            command = EconomyMove();
        } else if (roll >= 860 && roll < 866) {
            return Away();
        } else {
            command = Elsewhere(roll);
        }
        return Execute(command);
    }

    // The player leaves the app for minutes to days and comes back: the welcome-back
    // measurement and the hint letters the notifications promised. Those come only to a
    // player short of coins, so a rich one now and then spends some on letters first.
    bool Away() {
        for (int spent = 0; spent < 6 && rng_.Chance(0.7) &&
                            engine_->prefs().GetInt("BalanceCoins") >= 150 && Shown("ButtonReveal");
             ++spent) {
            if (!Execute(TapAt("ButtonReveal")) || !Execute("frame 2")) {
                return false;
            }
        }
        const uint64_t kind = rng_.Below(10);
        const int64_t seconds = kind < 5   ? rng_.Between(300, 6 * 3600)
                                : kind < 9 ? rng_.Between(6 * 3600, 4 * 86400)
                                           : rng_.Between(4 * 86400, 10 * 86400);
        return Execute("pause") && Execute("clock +" + std::to_string(seconds)) &&
               Execute("resume") && Execute("frame 2");
    }

    // What taps nothing: frames, the app's life cycle, clocks, network, reads. `roll` from
    // 580 on spreads them as the player's phase does; below it they come evenly.
    std::string Elsewhere(uint64_t roll) {
        if (roll < 580) {
            roll = 580 + rng_.Below(420);
        }
        if (roll < 800) {
            const uint64_t kind = rng_.Below(10);
            const int64_t frames = kind < 6   ? 1
                                   : kind < 9 ? rng_.Between(2, 10)
                                              : rng_.Between(11, 60);
            return "frame " + std::to_string(frames);
        }
        if (roll < 850) {
            // Long enough, now and then, for the win screen's count-up to end.
            return "wait " + std::to_string(rng_.Between(1, 400) / 100.0);
        }
        if (roll < 870) {
            return rng_.Chance(0.5) ? "pause" : "resume";
        }
        if (roll < 878) {
            return Key();
        }
        if (roll < 885) {
            return rng_.Chance(0.5) ? "focus true" : "focus false";
        }
        if (roll < 905) {
            return ClockJump();
        }
        if (roll < 915) {
            return TimeZone();
        }
        if (roll < 935) {
            static constexpr const char* kNets[] = {"net none", "net mobile", "net wifi"};
            return kNets[rng_.Below(3)];
        }
        if (roll < 965) {
            return "field " + fields_[rng_.Below(fields_.size())];
        }
        return "get " + objects_[rng_.Below(objects_.size())];
    }

    // The advert on screen ends: watched to the end (its reward reported once, twice or
    // after the close), closed early or failing to show.
    std::string AdvertEnd() {
        const uint64_t roll = rng_.Below(100);
        return roll < 25   ? "ads watch"
               : roll < 35 ? "ads watch once"
               : roll < 45 ? "ads watch twice"
               : roll < 55 ? "ads watch late"
               : roll < 80 ? "ads close"
                           : "ads fail-show";
    }

    // Coins and adverts: the shop opened and closed, its offer and the win screen's reward
    // pressed, advert loads answered, the problem popups closed, the clock moved across the
    // end of a cool-down, the network changed — weighted by what the screen shows now.
    std::string EconomyMove() {
        std::vector<std::pair<int, std::string>> moves;
        const SimRewardedAds& ads = *services_->rewardedAds();
        if (ads.Showing()) {
            moves.push_back({80, AdvertEnd()});
        }
        if (ads.LoadPending()) {
            moves.push_back({30, "ads load ok"});
            moves.push_back({8, "ads load fail"});
        }
        if (adverts_.Waiting()) {
            moves.push_back({40, "ads reward"});
        }
        if (Shown("ShopFullScreenBox")) {
            moves.push_back({35, TapAt("ShopRewardSquareButton")});
            moves.push_back({10, TapAt("ShopCloseButton")});
            moves.push_back({5, "call Core_UI.CloseShop"});
        } else {
            moves.push_back({12, TapAt("CoinCounter")});
            moves.push_back({6, "call Core_UI.OpenShop"});
        }
        if (Shown("WinButtonReward")) {
            moves.push_back({60, TapAt("WinButtonReward")});
        }
        for (const char* close : {"NoInternetCloseButton", "NoRewardCloseButton"}) {
            if (Shown(close)) {
                moves.push_back({15, TapAt(close)});
            }
        }
        if (engine_->prefs().GetString("Event_rewarded_ad_timer") == "true") {
            moves.push_back({12, ClockAcrossTheEnd()});
        }
        moves.push_back({4, "net none"});
        moves.push_back({4, "net wifi"});
        moves.push_back({2, "net mobile"});
        int total = 0;
        for (const auto& [weight, move] : moves) {
            total += weight;
        }
        int pick = static_cast<int>(rng_.Below(static_cast<uint64_t>(total)));
        for (const auto& [weight, move] : moves) {
            if ((pick -= weight) < 0) {
                return move;
            }
        }
        return "frame";
    }

    // The clock set to a few seconds before or after the end of the running cool-down.
    std::string ClockAcrossTheEnd() {
        const auto end = ParseShopDate(engine_->prefs().GetString("ShopRewordTimeBlockFinish"));
        if (!end) {
            return "frame";
        }
        const double seconds =
            static_cast<double>(*end - engine_->wallClock().LocalTicks()) / kTicksPerSecond +
            static_cast<double>(rng_.Between(-3000, 3000)) / 1000;
        char text[64];
        std::snprintf(text, sizeof text, "clock %+.3f", seconds);
        return text;
    }

    bool Shown(const std::string& name) {
        const GameObject* object = engine_->scene().Find(name);
        return object != nullptr && object->ActiveInHierarchy();
    }

    // A tap on the centre of the object's rectangle, wherever it is (a frame when there is
    // no such object).
    std::string TapAt(const std::string& name) {
        GameObject* object = engine_->scene().Find(name);
        if (object == nullptr) {
            return "frame";
        }
        ApplyLayout(engine_->scene());
        const Vec2 centre = object->rectTransform().WorldRect().Center();
        char text[96];
        std::snprintf(text, sizeof text, "tapat %.1f %.1f", centre.x, centre.y);
        return text;
    }

    // A scene field holding a list of levels.
    int32_t Price(const std::string& booster) {
        const json reply = driver_->Run("field LevelVariables." + booster + "BoosterPriceCost");
        return reply.at("value").get<int32_t>();
    }

    std::vector<int32_t> LevelList(const std::string& field) {
        const json reply = driver_->Run("field WinScreenLogic." + field);
        return reply.at("value").get<std::vector<int32_t>>();
    }
    WelcomeGifts Gifts() {
        WelcomeGifts gifts{};
        for (size_t i = 0; i < gifts.size(); ++i) {
            const std::string field = "field WelcomeBack.PopUp" + std::to_string(i + 1) + "Coins";
            gifts[i] = driver_->Run(field).at("value").get<int32_t>();
        }
        return gifts;
    }

    bool Execute(std::string command) {
        Remember(command);
        json reply;
        const uint64_t framesBefore = engine_->frameClock().FrameCount();
        const int64_t clockBefore = engine_->wallClock().LocalTicks();
        const bool timerBefore = engine_->prefs().GetString("Event_rewarded_ad_timer") == "true";
        greensBefore_ = GreenSlots();
        levelBefore_ = engine_->prefs().GetInt("LevelNumberSaved");
        adverts_.ExpectLate(command == "ads watch late");
        try {
            reply = driver_->Run(command);
        } catch (const std::exception& e) {
            return Fail(command, {std::string("an exception escaped: ") + e.what()});
        }
        if (!reply.value("ok", false)) {
            return Fail(command, {"the driver refused it: " + reply.dump()});
        }
        frames_ += engine_->frameClock().FrameCount() - framesBefore;
        Count(command, reply);
        devCoins_ += command == "call LevelVariables.DEV_Plus1000Coins" && !progressHeld_ ? 1 : 0;
        if (reply.contains("hit")) {
            // Where a tap landed, for the history and the trace.
            const std::string hit =
                reply["hit"].is_string() ? reply["hit"].get<std::string>() : "nothing";
            history_.back() += " (hit " + hit + ")";
            command += " (hit " + hit + ")";
        }
        if (command.starts_with("clock ") || command.starts_with("tz ")) {
            const int64_t moved = engine_->wallClock().LocalTicks() - clockBefore;
            economy_->ClockMoved(moved, engine_->frameClock().Time());
            const auto end = ParseShopDate(engine_->prefs().GetString("ShopRewordTimeBlockFinish"));
            if (timerBefore && end &&
                (clockBefore <= *end) != (engine_->wallClock().LocalTicks() <= *end)) {
                ++acrossEnd_;
            }
        }
        return Flush(command);
    }

    // Prints the effects into the void (the printing runs too) and checks the live store.
    bool Flush(const std::string& command) {
        driver_->FlushEvents();
        CheckFreeLetters(command, out_.str());
        FollowAdverts(out_.str());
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

    // The game is closed and started again on its save folder, by a quit or as a kill leaves
    // it: it must come back as it was closed, or as its last commit wrote it. Now and then the
    // player comes back days later, to a welcome-back gift.
    bool Restart(bool kill) {
        const std::string command = kill ? "kill (and start again)" : "quit (and start again)";
        Remember(command);
        const SavedState closing = ReadBoard(engine_->prefs());
        const WallClock clock = engine_->wallClock();
        const fs::path store = saveDir_ / "prefs.db";
        const fs::path kept = saveDir_.string() + "-killed";
        uint64_t expected = 0;
        if (kill) {
            // What a killed process leaves: the files as they are, its last commit; what it
            // had pending dies with it (and the recording has no last line).
            fs::remove_all(kept);
            fs::create_directories(kept);
            for (const char* file : {"prefs.db", "prefs.db-wal"}) {
                if (fs::exists(saveDir_ / file)) {
                    fs::copy_file(saveDir_ / file, kept / file);
                }
            }
            expected = diskDigest_;
            driver_->FlushEvents();
            out_.str({});
            driver_.reset();
            engine_.reset();  // its close writes what was pending, which the kill takes back
            for (const char* file : {"prefs.db", "prefs.db-wal"}) {
                fs::remove(saveDir_ / file);
                if (fs::exists(kept / file)) {
                    fs::copy_file(kept / file, saveDir_ / file);
                }
            }
            fs::remove_all(kept);
        } else {
            driver_->Run("quit");
            recorder_->Finish();
            driver_->FlushEvents();
            out_.str({});
            expected = engine_->prefs().Digest();
            driver_.reset();
            engine_.reset();
        }
        ++restarts_;
        SavedState state;
        uint64_t after = 0;
        {
            const std::unique_ptr<Prefs> reopened = Prefs::Open(store);
            after = reopened->Digest();
            state = ReadBoard(*reopened);
        }
        if (after != expected) {
            return Fail(command, {"the store came back as " + Prefs::DigestText(after) + ", " +
                                      (kill ? "its last commit was " : "it was closed as ") +
                                      Prefs::DigestText(expected),
                                  "closed as: " + DescribeBoard(closing)});
        }
        diskDigest_ = after;
        // After direct calls the coins count from the store as the start finds it; after play
        // the store must hold what the run could have committed.
        const bool held = progressHeld_;
        if (!held) {
            const EconomyRules::Counts before = economy_->counts();
            for (const std::string& problem :
                 economy_->Restart(state, adverts_.Take(), std::exchange(devCoins_, 0))) {
                problems_.push_back("the restart: " + problem);
            }
            const EconomyRules::Counts& counted = economy_->counts();
            owingRestarts_[kill ? 1 : 0] += counted.restoredOwing - before.restoredOwing;
            for (size_t k = 0; k < kPayoutKinds; ++k) {
                owingBy_[kill ? 1 : 0][k] += counted.restoredOwingBy[k] - before.restoredOwingBy[k];
            }
        }
        adverts_.Clear();
        devCoins_ = 0;
        const bool restartFailed = !problems_.empty();
        const int64_t away =
            rng_.Chance(0.1) ? rng_.Between(3 * 86400, 8 * 86400) : rng_.Between(0, 3600);
        Boot(clock.UtcTicks() + away * 10'000'000LL, clock.UtcOffsetMinutes());
        if (restartFailed) {
            shown_ = previous_;  // the store the start before committed is what is wrong
        }
        economy_->ClockMoved(engine_->wallClock().LocalTicks() - clock.LocalTicks(), 0);
        // The scene is built from the store again: the level's moves count from here, from
        // what reached the disk. As on a device, the game has its first frame before any input.
        last_ = state;
        if (held) {
            // That frame may still act on what direct calls left (a level left that was never
            // won, say); the rules count from the state after it.
            if (!Flush(command) || !Execute("frame")) {
                return false;
            }
            last_ = ReadBoard(engine_->prefs());
            economy_->Reset(last_);
            progressHeld_ = false;
            return true;
        }
        progressHeld_ = false;
        return Flush(command) && Execute("frame");
    }

    void Check(const std::string& when) {
        const SavedState state = ReadBoard(engine_->prefs());
        ++checks_;
        if (staleAnswer_ && AnswerFollowsSlots(state)) {
            staleAnswer_ = false;  // redrawn
        }
        // The removal holds for the board it was made on; a new deal starts clean, but one that
        // direct calls dealt keeps the flags they left.
        const std::string board = DealOf(state);
        if (progressHeld_ && !last_.empty() && board != DealOf(last_)) {
            for (std::string* waiver : {&removedOn_, &calledOn_}) {
                if (*waiver == DealOf(last_)) {
                    *waiver = board;
                }
            }
        }
        const BoardAllowance allowance{
            .staleAnswer = staleAnswer_,
            .tilesRemoved = !removedOn_.empty() && removedOn_ == board,
            .operationsCalled = !calledOn_.empty() && calledOn_ == board};
        for (const std::string& problem : BoardProblems(state, allowance)) {
            problems_.push_back(when + ": " + problem);
        }
        if (!progressHeld_) {
            ++progressChecks_;
            for (const std::string& problem : ProgressProblems(last_, state)) {
                problems_.push_back(when + ": " + problem);
            }
            if (economy_) {
                const Sighting sighting{engine_->wallClock().LocalTicks(),
                                        engine_->frameClock().Time(), adverts_.Take(),
                                        std::exchange(devCoins_, 0)};
                for (const std::string& problem : economy_->Observe(state, sighting)) {
                    problems_.push_back(when + ": " + problem);
                }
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

    // A board as dealt: its word and its twelve tiles' letters. Not its level number, which the
    // tester's panel moves under a board that stays.
    static std::string DealOf(const SavedState& state) {
        std::string deal = TextOf(state, "RightWord") + "@";
        for (int n = 1; n <= 12; ++n) {
            deal += TextOf(state, keys::OptionLetter(n).name);
        }
        return deal;
    }

    // The service's "ad" events of the action, and what an advert it showed was shown for.
    void FollowAdverts(const std::string& effects) {
        std::istringstream lines(effects);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with(R"({"event":"ad")")) {
                const json parsed = json::parse(line, nullptr, false);
                adverts_.Event(parsed.is_object() ? parsed.value("step", "") : "");
            }
        }
        SavedState shownFor;
        const Prefs& prefs = engine_->prefs();
        for (const std::string key : {"ad_rewarded_viewed_placement", "LevelNumberSaved"}) {
            if (prefs.TypeOf(key) == Prefs::ValueType::Text) {
                shownFor.emplace(key,
                                 Prefs::Row{key, Prefs::ValueType::Text, prefs.GetString(key), 0});
            } else if (prefs.TypeOf(key) == Prefs::ValueType::Int) {
                shownFor.emplace(key,
                                 Prefs::Row{key, Prefs::ValueType::Int, "", prefs.GetInt(key)});
            }
        }
        adverts_.Seen(shownFor);
    }

    int GreenSlots() const {
        int greens = 0;
        for (int k = 1; k <= 8; ++k) {
            greens += engine_->prefs().GetString(keys::AnswerColor(k).name) == "green" ? 1 : 0;
        }
        return greens;
    }

    // Each free hint letter reported is a slot turned green on the board it was given on (the
    // board's rules see that a green slot holds its right letter).
    void CheckFreeLetters(const std::string& command, const std::string& effects) {
        int reported = 0;
        std::istringstream lines(effects);
        for (std::string line; std::getline(lines, line);) {
            reported += line.starts_with(R"({"event":"analytics.json")") &&
                                line.ends_with(R"("name":"free_hint_reveal_letter"})")
                            ? 1
                            : 0;
        }
        if (!command.starts_with("call ")) {
            freeLetters_ += reported;
        }
        const int turned = GreenSlots() - greensBefore_;
        // After direct calls the scene may disagree with the store, and a letter not land.
        const bool called = command.starts_with("call ") || progressHeld_;
        if (reported > 0 && !called &&
            engine_->prefs().GetInt("LevelNumberSaved") == levelBefore_ && turned < reported) {
            problems_.push_back(std::to_string(reported) + " free letters reported, " +
                                std::to_string(turned) + " slots turned green");
        }
        greensBefore_ = GreenSlots();
    }

    // A tap at a point of the box. The two draws are made one at a time, y first as the
    // recorded seeds were played: in one expression their order is the compiler's, and a seed
    // played another game on another compiler.
    std::string TapInside(int64_t left, int64_t right, int64_t bottom, int64_t top) {
        const int64_t y = rng_.Between(bottom, top);
        const int64_t x = rng_.Between(left, right);
        return "tapat " + std::to_string(x) + " " + std::to_string(y);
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
            return TapInside(0, 1290, 0, 2796);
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
            // Where the reward is offered, an advert ready for it more often than not.
            const bool reward = Shown("WinButtonReward");
            if (reward && services_->rewardedAds()->LoadPending() && rng_.Chance(0.5)) {
                return "ads load ok";
            }
            const uint64_t roll = rng_.Below(10);
            target = reward && roll < 5 ? "WinButtonReward"
                     : roll < 8         ? "WinButtonNoReward"
                                        : "WinTxtContinue";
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
        return target.empty() ? "frame" : TapAt(target);
    }

    // A key: a letter of the board's word, another letter, or one that stands for a tap.
    std::string Key() {
        static constexpr const char* kKeys[] = {"backspace", "enter", "escape", "Ъ"};
        const std::vector<std::string> word = SplitLetters(engine_->prefs().GetString("RightWord"));
        if (!word.empty() && rng_.Chance(0.6)) {
            return "key " + word[rng_.Below(word.size())];
        }
        return std::string("key ") + kKeys[rng_.Below(std::size(kKeys))];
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

    // Tallies for --verbose, of commands that did something.
    void Count(const std::string& command, const json& reply) {
        static constexpr const char* kEnds[] = {"ads watch", "ads close", "ads fail-show"};
        for (size_t i = 0; i < 3; ++i) {
            if (command.starts_with(kEnds[i])) {
                ++ends_[i];
            }
        }
        if (command == "ads load ok" || command == "ads load fail") {
            ++loads_[command == "ads load ok" ? 0 : 1];
        }
        const std::string hit = reply.contains("hit") && reply["hit"].is_string()
                                    ? reply["hit"].get<std::string>()
                                    : "";
        shopOpened_ += hit == "CoinCounter" || command == "call Core_UI.OpenShop" ? 1 : 0;
        offerPressed_ += hit == "ShopRewardSquareButton" ? 1 : 0;
        rewardPressed_ += hit == "WinButtonReward" ? 1 : 0;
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
        KeepRecording();
        return false;
    }

    struct OperationName {
        std::string name;
        bool takesInt;
    };

    uint64_t seed_;
    Rng rng_;
    fs::path saveDir_;
    Recordings recordings_;
    bool verbose_;
    bool trace_;
    std::ostringstream out_;
    // Outlives the engine and the services it listens to, which are made anew at each start.
    std::optional<Recorder> recorder_;
    fs::path recording_;  // this start's
    fs::path previous_;   // the start before's, until this one is over
    fs::path shown_;      // the one a failure now keeps
    int greensBefore_ = 0;
    int32_t levelBefore_ = 0;
    long freeLetters_ = 0;
    std::unique_ptr<SimServices> services_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Driver> driver_;
    std::optional<EconomyRules> economy_;
    // Which watched adverts' rewards reach the game, and the presses of the tester's coin
    // button, since the coins were last checked.
    AdvertRewards adverts_;
    int devCoins_ = 0;
    uint64_t diskDigest_ = Prefs::DigestOf({});  // what the last commit left on disk
    // Restarts that found coins owed, by a quit and by a kill, and by the payouts counting in.
    std::array<long, 2> owingRestarts_{};
    std::array<std::array<long, kPayoutKinds>, 2> owingBy_{};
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
    std::string calledOn_;   // the board any operation was last called on from outside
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
    uint64_t loads_[2] = {};
    uint64_t ends_[3] = {};
    uint64_t shopOpened_ = 0;
    uint64_t offerPressed_ = 0;
    uint64_t rewardPressed_ = 0;
    uint64_t acrossEnd_ = 0;
};

int Usage(const char* problem) {
    std::cerr << "lumika-fuzz: " << problem << "\n"
              << "usage: lumika-fuzz [--seed S] [--actions N] [--seeds K] [--dump FILE] "
                 "[--record DIR] [--verbose] [--trace]\n";
    return 2;
}

int Main(int argc, char** argv) {
    uint64_t seed = 1;
    long actions = 10000;
    long seeds = 1;
    bool verbose = false;
    bool trace = false;
    std::optional<fs::path> dump;
    std::optional<fs::path> keepIn;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--verbose" || flag == "--trace") {
            (flag == "--verbose" ? verbose : trace) = true;
            continue;
        }
        if (i + 1 >= argc) {
            return Usage("a value is missing");
        }
        if (flag == "--dump" || flag == "--record") {
            (flag == "--dump" ? dump : keepIn) = fs::absolute(argv[++i]);
            continue;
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
    std::error_code ec;
    fs::create_directories(keepIn.value_or(root), ec);
    if (ec) {
        std::cerr << "lumika-fuzz: cannot make " << keepIn.value_or(root).string() << ": "
                  << ec.message() << "\n";
        return 2;
    }
    for (long i = 0; i < seeds; ++i) {
        const uint64_t current = seed + static_cast<uint64_t>(i);
        Recordings recordings{
            keepIn.value_or(root), keepIn.has_value(),
            dump.value_or(fs::absolute("lumika-fuzz-seed" + std::to_string(current) + ".jsonl"))};
        Fuzzer fuzzer(current, root / std::to_string(i), std::move(recordings), verbose, trace);
        if (!fuzzer.Run(actions)) {
            std::cerr << "the save folder is kept: " << (root / std::to_string(i)).string() << "\n";
            return 1;
        }
    }
    fs::remove_all(root);
    std::cout << "lumika-fuzz: " << seeds << " seed(s) from " << seed << ", " << actions
              << " actions each: no faults\n";
    if (keepIn) {
        std::cout << "lumika-fuzz: the recordings of every start are kept in " << keepIn->string()
                  << "\n";
    }
    return 0;
}

}  // namespace
}  // namespace lumika

int main(int argc, char** argv) {
    return lumika::Main(argc, argv);
}
