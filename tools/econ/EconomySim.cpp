/*
 * Plays whole runs of the game without a screen, one simulated player per run, and writes what
 * each level earned and cost as CSV. RunKind builds a Player and calls PlayLevel until the pack or
 * the level limit ends; each call returns one row. The player presses the game's own buttons, runs
 * frames, and reads the outcome from the saved keys, so earnings and costs are differences of the
 * saved balance around an action. Chance comes from the run's seed alone, and time from the
 * engine's simulated clock. A game that gets stuck ends the run with an exception.
 */
#include "econ/EconomySim.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "game/GameComponents.h"
#include "game/level/LevelVariables.h"
#include "game/levels/LevelsDic.h"
#include "game/shop/Core_UI.h"
#include "game/welcomeback/WelcomeBack.h"
#include "game/winscreen/WinScreenLogic.h"
#include "platform/Engine.h"
#include "platform/SplitMix.h"
#include "platform/Utf8.h"
#include "services/sim/SimServices.h"
#include "state/SavedKeys.h"

namespace lumika::econ {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// Far more than any sequence of the game takes (the win screen's longest is about 3 s).
constexpr int kFrameLimit = 900;
// A tick is 100 nanoseconds, so a day is 864,000,000,000 ticks, far past 32 bits.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// 2024-03-01 09:00 UTC, a Friday morning in Moscow.
constexpr int64_t kStartUtcTicks = 638448804000000000;
constexpr int kUtcOffsetMinutes = 180;

const char* const kTutorialFlags[] = {"IsTutorInputCompleted", "IsTutorRevealCompleted",
                                      "IsTutorRemoveBoosterCompleted",
                                      "IsTutorRemoveLetterCompleted"};

// One simulated player: a save folder of its own and the game running on it.
class Player {
public:
    // Keeps references to `kind` and `options`, so both must outlive the player. The dice depend
    // on the seed and the length of the kind's name: seed 1 and "solver" give 7919 + 6 = 7925, and
    // kinds with names of equal length roll the same numbers.
    Player(const PlayerKind& kind, const RunOptions& options)
        : kind_(kind), options_(options), dice_(options.seed * 7919 + kind.name.size()) {
        static int counter = 0;
        folder_ = options.tempDir /
                  ("lumika-econ-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // An earlier process with the same id may have left a folder of this name, and its save
        // would be carried on as this player's.
        std::filesystem::remove_all(folder_);
        Boot(kStartUtcTicks);
        // The flags must be set after Boot, which opens the store, and before the first frame
        // deals the level, or a tutorial could cover the board.
        for (const char* flag : kTutorialFlags) {
            engine_->prefs().SetString(flag, "true");
        }
        Frames(2);  // the level is dealt and the services answer
        nextAbsence_ = dice_.Between(15, 40);
    }
    // The engine goes first because it runs on the folder removed next.
    ~Player() {
        engine_.reset();
        std::filesystem::remove_all(folder_);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Level numbers count from 1 and the saved one is the level to play next: in a pack of 100,
    // level 100 is still played and 101 means finished.
    bool PackFinished() const {
        return static_cast<int64_t>(level_->peers.levelsDic->LevelsList.Count()) <
               prefs().GetInt("LevelNumberSaved");
    }

    // The order matters. The first balance is read before an absence, so a gift falls into this
    // row, and the boosters are pressed before Solve, while there are still letters to reveal. The
    // level number is read once at the top, since Continue moves the saved one on.
    LevelRow PlayLevel() {
        LevelRow row;
        row.kind = kind_.name;
        row.level = static_cast<int32_t>(prefs().GetInt("LevelNumberSaved"));
        row.balanceBefore = Balance();
        // The level's playing time passes in one jump, before the shop is looked at, so a
        // cool-down that ends within it already offers the advert again.
        engine_->wallClock().AdvanceSeconds(kind_.secondsPerLevel);
        // The countdown runs only for kinds that leave. A draw of 15 means the player leaves at
        // the start of the 15th level from then.
        if (kind_.leavesForDays && --nextAbsence_ <= 0) {
            GoAway(row);
            nextAbsence_ = dice_.Between(15, 40);
        }
        if (kind_.watchesEveryAdvert) {
            OpenShopAndWatch(row);
        }
        row.difficulty = Difficulty(row.level);
        if (kind_.revealOnHard && row.difficulty != "Classic") {
            UseReveal(row);
        }
        if (kind_.removeOnVeryHard && row.difficulty == "SuperHard") {
            UseRemove(row);
        }
        Solve(row.level);
        Continue(row);
        row.balanceAfter = Balance();
        return row;
    }

private:
    // Call it with engine_ empty: the services handed to the previous engine are destroyed here.
    // The save folder stays the same from start to start, which is how progress survives a
    // restart. The component pointers belong to the new engine's scene and are looked up again
    // each time.
    void Boot(int64_t utcTicks) {
        EngineOptions options;
        options.saveDir = folder_;
        // The first start gets the seed itself, the second seed + 1 and so on, so restarts differ
        // while a repeated run gets the same seeds.
        options.seed = options_.seed + boots_++;
        options.startUtcTicks = utcTicks;
        options.utcOffsetMinutes = kUtcOffsetMinutes;
        options.registerComponents = RegisterGameComponents;
        options.fieldOverrides = options_.overrides;
        services_ = std::make_unique<SimServices>();
        services_->Provide(options);
        engine_ = std::make_unique<Engine>(std::move(options));
        engine_->effects().SetKeepRecorded(false);
        engine_->Boot();
        Scene& scene = engine_->scene();
        level_ = scene.FindComponent<LevelVariables>();
        logic_ = scene.FindComponent<WinScreenLogic>();
        core_ = scene.FindComponent<Core_UI>();
        welcome_ = scene.FindComponent<WelcomeBack>();
        if (level_ == nullptr || logic_ == nullptr || core_ == nullptr || welcome_ == nullptr) {
            throw std::runtime_error("the scene lacks a component the players need");
        }
    }

    Prefs& prefs() const { return engine_->prefs(); }
    int64_t Balance() const { return prefs().GetInt("BalanceCoins"); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_->Frame(kFrameSeconds);
        }
    }
    // Asks `done` before the first frame, so a condition that already holds costs none. After
    // about 15 seconds of game time (900 frames at 60 a second) it throws, naming the level and
    // `what`, where it would otherwise loop for good.
    template <typename Done>
    void FramesUntil(Done done, const char* what) {
        for (int frames = 0; !done(); ++frames) {
            if (frames > kFrameLimit) {
                throw std::runtime_error(std::string("level ") +
                                         std::to_string(prefs().GetInt("LevelNumberSaved")) + ": " +
                                         what);
            }
            Frames(1);
        }
    }
    // Runs frames until the balance has moved and then stayed put for a second: a count-up
    // pays in parts a tenth of a second or more apart. Returns how far it moved.
    int64_t FramesWhileCounting(int64_t before) {
        // Frames at rest count only once the balance has left `before`, so the wait for the first
        // part is not taken for the end. A new part sets the count back to 0. A balance that never
        // moves uses up the frame limit and gives 0.
        int still = 0;
        for (int frames = 0; frames < kFrameLimit && still < 60; ++frames) {
            const int64_t was = Balance();
            Frames(1);
            still = (Balance() == was && Balance() != before) ? still + 1 : 0;
        }
        return Balance() - before;
    }

    std::string Difficulty(int32_t level) const {
        const auto in = [level](const std::vector<int32_t>& list) {
            return std::find(list.begin(), list.end(), level) != list.end();
        };
        // The very hard list is asked first, so a level in both lists counts as SuperHard.
        // PlayLevel compares these same words.
        return in(logic_->SuperHardLevels) ? "SuperHard"
               : in(logic_->HardLevels)    ? "Hard"
                                           : "Classic";
    }

    // Callers count before and after an action; the difference is the number of letters it put in
    // place.
    int GreenSlots() const {
        int green = 0;
        for (int k = 1; k <= keys::kAnswerSlots; ++k) {
            green += prefs().GetString(keys::AnswerColor(k).name) == "green" ? 1 : 0;
        }
        return green;
    }

    bool ShopAdvertOffered() const { return level_->shop.ShopRewardSquareButton->ActiveSelf(); }

    // Presses an advert button and watches the advert to the end; false when none showed.
    template <typename Press>
    bool WatchAdvert(Press press) {
        press();
        SimRewardedAds* ads = services_->rewardedAds();
        // The advert may come up some frames after the press; 120 frames give it two seconds.
        for (int frames = 0; frames < 120 && !ads->Showing(); ++frames) {
            Frames(1);
        }
        return ads->Watch();
    }

    // The shop's free coins, when the offer is not cooling down. The shop is open around it.
    bool WatchShopAdvert(LevelRow& row) {
        if (!ShopAdvertOffered()) {
            return false;
        }
        // Read before the press, because the first coins can arrive together with the advert. The
        // payout's parts 12, 12, 12, 12 and 2 then add up to a full 50 in the row.
        const int64_t before = Balance();
        if (!WatchAdvert([this] { level_->shop.RewardBtnCkickShop(); })) {
            return false;
        }
        ++row.advertsWatched;
        row.earnedShopAdvert += FramesWhileCounting(before);
        return true;
    }

    void OpenShopAndWatch(LevelRow& row) {
        if (!ShopAdvertOffered()) {
            return;
        }
        core_->OpenShop();
        Frames(1);
        WatchShopAdvert(row);
        core_->CloseShop();
        Frames(1);
    }

    // A free use is enough whatever the balance; otherwise a balance equal to the price will do.
    // The price is read from the scene's component at each call.
    bool CanAffordReveal() const {
        return prefs().GetInt("FreeRevealBoosterLeft") > 0 ||
               Balance() >= level_->reveal.RevealBoosterPriceCost;
    }

    bool CanAffordRemove() const {
        return prefs().GetInt("FreeRemoveBoosterLeft") > 0 ||
               Balance() >= level_->remove.RemoveBoosterPriceCost;
    }

    // True when the booster can be paid for. When short, the row says so, and a kind that does
    // presses the booster anyway: the press opens the shop, where it watches the advert.
    template <typename CanAfford, typename Press>
    bool ReadyToPay(LevelRow& row, CanAfford canAfford, Press press) {
        if (canAfford()) {
            return true;
        }
        // Stays set even if the advert then makes the booster affordable: it records that the
        // player was short, not that the booster went unused.
        row.couldNotAfford = true;
        if (!kind_.shopAdvertWhenShort) {
            return false;
        }
        press();
        Frames(1);
        WatchShopAdvert(row);
        core_->CloseShop();
        Frames(1);
        // Asked again because the advert may be cooling down or pay too little. With 30 coins and
        // a price of, say, 70, its 50 coins bring 80 and the booster can be used; with 10 coins
        // they do not.
        return canAfford();
    }

    void UseReveal(LevelRow& row) {
        const auto press = [this] { level_->reveal.ReveaButtonCoreClick(); };
        const auto afford = [this] { return CanAffordReveal(); };
        if (!ReadyToPay(row, afford, press)) {
            return;
        }
        const int64_t before = Balance();
        const int green = GreenSlots();
        press();
        Frames(1);
        // A free use leaves the balance alone and adds 0 here. The use itself is told from a new
        // green slot, so a press that revealed nothing is not counted.
        row.spentReveal += before - Balance();
        row.revealsUsed += GreenSlots() > green ? 1 : 0;
    }

    // Once a level; the used flag is what tells a press that took from one that did nothing.
    void UseRemove(LevelRow& row) {
        const auto press = [this] { level_->remove.RemoveButtonCoreClick(); };
        const auto afford = [this] { return CanAffordRemove(); };
        if (!ReadyToPay(row, afford, press)) {
            return;
        }
        const int64_t before = Balance();
        const bool used = keys::IsRemoveBoosterUsed.IsTrue(prefs());
        press();
        Frames(1);
        row.spentRemove += before - Balance();
        // The flag must turn from unset to set across the press; one already set before it means
        // this press took nothing.
        row.removesUsed += !used && keys::IsRemoveBoosterUsed.IsTrue(prefs()) ? 1 : 0;
    }

    // Places the right letter in every answer slot that is not green yet, left to right.
    void Solve(int32_t number) {
        if (prefs().GetString("LevelVariablesSet") != "true") {
            throw std::runtime_error("level " + std::to_string(number) + ": no board is dealt");
        }
        // Split into letters, not bytes, so that word[k - 1] is the letter of answer slot k even
        // where a letter takes several bytes.
        const std::vector<std::string> word = SplitLetters(prefs().GetString("RightWord"));
        for (size_t k = 1; k <= word.size(); ++k) {
            // Slots filled by a reveal or by the free hint letters are green already and need no
            // tile.
            if (prefs().GetString(keys::AnswerColor(static_cast<int>(k)).name) == "green") {
                continue;
            }
            int tile = 0;
            // The saved tile states are read afresh for each slot, after the frame that followed
            // the last click, and only active tiles with the wanted letter will do.
            for (int n = 1; n <= keys::kOptionSlots && tile == 0; ++n) {
                if (prefs().GetString(keys::OptionState(n).name) == "active" &&
                    prefs().GetString(keys::OptionLetter(n).name) == word[k - 1]) {
                    tile = n;
                }
            }
            if (tile == 0) {
                throw std::runtime_error("level " + std::to_string(number) + " offers no tile " +
                                         word[k - 1]);
            }
            // The click names a tile but no slot; the game picks the slot, which is why the loop
            // has to go from left to right.
            level_->answer.OptionLetterClick(tile);
            Frames(1);
        }
        if (prefs().GetString("IsLevelCompleted") != "true") {
            throw std::runtime_error("level " + std::to_string(number) +
                                     " is not won after its word");
        }
    }

    // The win screen: the advert reward when offered and wanted, else the yellow continue.
    // Both pay before the next level comes up.
    void Continue(LevelRow& row) {
        const int32_t number = row.level;
        const int64_t before = Balance();
        bool advert = false;
        if (kind_.watchesEveryAdvert && logic_->WinScreenRewardButton->ActiveSelf()) {
            advert = WatchAdvert([this] { level_->winReward.RewardBtnCkickWinScreen(); });
        }
        // Also the way out when the reward button was pressed but no advert was watched; without
        // it the level would never be left.
        if (!advert) {
            level_->winScreen.YellowBtnWinScreenClick();
        }
        // The level number moves on only after the payout is paid in full, so the balance read
        // below holds all of it: from 100 to 136 is a reward of 36. The second wait lets the next
        // board take presses before the next PlayLevel.
        FramesUntil([&] { return prefs().GetInt("LevelNumberSaved") != number; }, "never moved on");
        FramesUntil([&] { return !level_->winScreen.BlockScreenAfterAnimationFull->ActiveSelf(); },
                    "the next board stays blocked");
        (advert ? row.earnedWinAdvert : row.earnedContinue) += Balance() - before;
        row.advertsWatched += advert ? 1 : 0;
    }

    // Away for 3..8 days. Every other time the app stayed in the background and comes back
    // with the free hint letters; otherwise it was closed, and the next start offers a gift.
    void GoAway(LevelRow& row) {
        row.daysAway = dice_.Between(3, 8);
        // The product is 64 bits wide because kTicksPerDay is: 8 days are 6,912,000,000,000 ticks.
        const int64_t away = row.daysAway * kTicksPerDay;
        const int green = GreenSlots();
        engine_->Pause(true);
        // The first, third and fifth absences are spent in the background, the second and fourth
        // with the app closed.
        if (absences_++ % 2 == 0) {
            // The clock jumps while the game is paused, so on resuming it finds the days gone by
            // in one step.
            engine_->wallClock().SetUtc(engine_->wallClock().UtcTicks() + away);
            engine_->Pause(false);
            engine_->Focus(true);
            Frames(240);  // the letters are revealed one after another
            row.hintLetters = GreenSlots() - green;
            return;
        }
        // The clock belongs to the engine, so the time of return is worked out before the engine
        // is destroyed. Boot then starts a new one on the same folder at that time.
        const int64_t until = engine_->wallClock().UtcTicks() + away;
        engine_.reset();
        Boot(until);
        Frames(2);
        // The popup is not a given at a return; without it the row's gift stays as it was.
        if (welcome_->WelcomeBackObject->ActiveSelf()) {
            const int64_t before = Balance();
            welcome_->WelcomeBackTapCollectButton();
            row.earnedGift += FramesWhileCounting(before);
        }
    }

    const PlayerKind& kind_;
    const RunOptions& options_;
    SplitMix dice_;
    std::filesystem::path folder_;
    std::unique_ptr<SimServices> services_;
    std::unique_ptr<Engine> engine_;
    // Not owned: these point into the scene of engine_ and are stale from its reset until Boot
    // sets them again.
    LevelVariables* level_ = nullptr;
    WinScreenLogic* logic_ = nullptr;
    Core_UI* core_ = nullptr;
    WelcomeBack* welcome_ = nullptr;
    int boots_ = 0;
    int nextAbsence_ = 0;
    int absences_ = 0;
};

}  // namespace

// Built once and kept for the life of the program, so the pointers FindKind returns and the
// reference a Player holds stay valid.
const std::vector<PlayerKind>& PlayerKinds() {
    static const std::vector<PlayerKind> kinds = {
        {.name = "solver",
         .description = "solves every level at once, no boosters, no adverts",
         .secondsPerLevel = 40},
        {.name = "stuck-on-hard",
         .description =
             "a reveal on every hard and very hard level; when it is too dear, the shop advert",
         .revealOnHard = true,
         .shopAdvertWhenShort = true,
         .secondsPerLevel = 90},
        {.name = "advert-lover",
         .description = "watches every advert offered: the win-screen reward and the shop offer "
                        "when it is not cooling down",
         .watchesEveryAdvert = true,
         .secondsPerLevel = 60},
        {.name = "never-adverts",
         .description = "a reveal on hard and very hard levels when affordable, never an advert",
         .revealOnHard = true,
         .secondsPerLevel = 90},
        {.name = "comes-and-goes",
         .description = "as stuck-on-hard, but every 15..40 levels away for 3..8 days",
         .revealOnHard = true,
         .shopAdvertWhenShort = true,
         .leavesForDays = true,
         .secondsPerLevel = 90},
        // Last, so the kinds before it keep their rows.
        {.name = "both-boosters",
         .description = "as stuck-on-hard, and a remove on every very hard level, after the "
                        "reveal; when either is too dear, the shop advert",
         .revealOnHard = true,
         .removeOnVeryHard = true,
         .shopAdvertWhenShort = true,
         .secondsPerLevel = 90},
    };
    return kinds;
}

// The name must match exactly; an unknown one gives null, which the caller has to check.
const PlayerKind* FindKind(std::string_view name) {
    for (const PlayerKind& kind : PlayerKinds()) {
        if (kind.name == name) {
            return &kind;
        }
    }
    return nullptr;
}

// A limit of 0 or less plays to the end of the pack; a limit of 50 gives at most 50 rows. If a
// level throws, the rows so far are lost with it.
std::vector<LevelRow> RunKind(const PlayerKind& kind, const RunOptions& options) {
    Player player(kind, options);
    std::vector<LevelRow> rows;
    while (!player.PackFinished() &&
           (options.levels <= 0 || static_cast<int>(rows.size()) < options.levels)) {
        rows.push_back(player.PlayLevel());
    }
    return rows;
}

void WriteCsvHeader(std::ostream& out) {
    out << "kind,level,difficulty,balance_before,balance_after,earned_continue,"
           "earned_win_advert,earned_shop_advert,earned_gift,spent_reveal,spent_remove,"
           "reveals_used,removes_used,adverts_watched,hint_letters,days_away,"
           "could_not_afford\n";
}

// The 17 fields must keep the order of WriteCsvHeader. Nothing is quoted, so a kind's name must
// hold no comma.
void WriteCsvRow(std::ostream& out, const LevelRow& r) {
    out << r.kind << ',' << r.level << ',' << r.difficulty << ',' << r.balanceBefore << ','
        << r.balanceAfter << ',' << r.earnedContinue << ',' << r.earnedWinAdvert << ','
        << r.earnedShopAdvert << ',' << r.earnedGift << ',' << r.spentReveal << ',' << r.spentRemove
        << ',' << r.revealsUsed << ',' << r.removesUsed << ',' << r.advertsWatched << ','
        << r.hintLetters << ',' << r.daysAway << ',' << (r.couldNotAfford ? 1 : 0) << '\n';
}

}  // namespace lumika::econ
