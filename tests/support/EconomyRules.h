#pragma once

// How coins, watched adverts and the shop offer's cool-down may change, checked on the saved
// keys beside the board's rules (BoardInvariants.h), by the kill test and the fuzzer alike.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/BoardInvariants.h"

namespace lumika {

// The levels whose payouts are larger: the scene's WinScreenLogic.HardLevels and
// SuperHardLevels.
struct LevelDifficulties {
    std::vector<int32_t> hard;
    std::vector<int32_t> superHard;
};

// The welcome-back gifts, first to third: the scene's WelcomeBack.PopUp1Coins … PopUp3Coins.
using WelcomeGifts = std::array<int32_t, 3>;

// The count-ups: a continue button's, the win screen's reward sequence, the shop advert's, a
// welcome-back gift's, and the top-up of a level whose reward came after its continue.
enum class PayoutKind { Continue, Reward, ShopAdvert, Gift, TopUp };
inline constexpr size_t kPayoutKinds = 5;
const char* PayoutName(PayoutKind kind);

// The scene's RevealBoosterPriceCost and RemoveBoosterPriceCost.
struct BoosterPrices {
    int32_t reveal = 0;
    int32_t remove = 0;
};

// The steps a payout is counted in: a continue button 4, 12 or 20 in four parts, the win
// screen's reward 20, 36 or 60 in six parts and the rest, the shop advert 12, 12, 12, 12, 2,
// the top-up of a level (the reward less the continue) in four parts. Steps of 0 are left
// out: they change nothing.
std::vector<int32_t> PayoutSteps(PayoutKind kind, const LevelDifficulties& levels, int32_t level);
// A welcome-back gift's: five equal parts and the rest.
std::vector<int32_t> GiftSteps(int32_t gift);

// What the coins the tester's panel adds at a press (LevelVariables.DEV_Plus1000Coins).
inline constexpr int32_t kDevCoins = 10000;

// What a watched advert was shown for, as the game takes it when it shows one: the placement
// ("ad_rewarded_viewed_placement", "Shop" or "Winscreen") and the level.
struct AdvertFor {
    std::string placement;
    int32_t level = 0;
    bool operator==(const AdvertFor&) const = default;
};

// What the caller knows of the moment it read a state, besides the state.
struct Sighting {
    int64_t localNow = 0;  // the local wall clock, in ticks
    double frameTime = 0;  // seconds of frame time since this run of the game started
    // The watched adverts whose reward reached the game since the last sighting, in order
    // (AdvertRewards below): a reward reported twice is one, one the game had dropped none.
    std::vector<AdvertFor> rewards;
    int devCoins = 0;  // presses of the tester's coin button since the last sighting
};

// Which watched adverts' rewards reach the game, told from the simulated service's "ad" events
// in the order they come and from the state read after each command. A watch reports its
// reward once or twice before the advert closes, or late: after the close, by itself in the
// auto modes or at `ads reward`. The game keeps a closed advert that has not paid until it
// shows the next one, so a late reward that comes after another advert was shown pays nothing.
class AdvertRewards {
public:
    // Before each command: whether an advert it ends is watched with its reward to come late
    // (`ads watch late`, or `ads watch` under `--ads late`).
    void ExpectLate(bool late) { expectLate_ = late; }
    // One "ad" event's step, as the service reports it.
    void Event(std::string_view step);
    // A state read after a command: an advert that command showed was shown for it.
    void Seen(const SavedState& state);
    // The rewards that reached the game since the last call, in order.
    std::vector<AdvertFor> Take();
    // The late reward still to come, if any.
    const std::optional<AdvertFor>& Waiting() const { return late_; }
    // Whether an advert is on screen.
    bool Showing() const { return showing_.has_value(); }
    // A new start of the game: no advert outlives the one before.
    void Clear();

    long lateRewards() const { return lateRewards_; }  // late rewards that reached the game
    long lateDropped() const { return lateDropped_; }  // late rewards another advert replaced
    long doubleReports() const { return doubleReports_; }

private:
    struct Shown {
        AdvertFor ticket;
        bool ticketKnown = false;
        bool rewarded = false;
    };
    std::optional<Shown> showing_;
    std::optional<AdvertFor> late_;
    std::vector<AdvertFor> reached_;
    AdvertFor lastSeen_;
    bool expectLate_ = false;
    long lateRewards_ = 0;
    long lateDropped_ = 0;
    long doubleReports_ = 0;
};

// Follows one save folder through the states read from it, run after run of the game, and
// keeps a ledger of the coins the game's rules grant: a level's payout (the continue's 4, 12
// or 20, or the reward's 20, 36 or 60 when an advert for that level's win screen was watched
// to the end), 50 for each shop advert watched to the end, the welcome-back gifts collected,
// 10 000 at each press of the tester's coin button; less what the boosters cost. A payout
// counts in full from the frame that decides it ("CoinsOwed" holds what it has not yet paid
// into "BalanceCoins"), so:
// - at every state "BalanceCoins" + "CoinsOwed" is the ledger's total, "CoinsOwed" is never
//   below 0, and each change of the balance is steps of the payouts counting in, moved from
//   owed to the balance: no coin from nowhere, none paid twice, none lost;
// - the steps come no closer than their count-up spaces them (0.1 s, the reward's 0.2 s), a
//   continue's from 1.2 s after the press, the reward's 1.5 s after the advert, the shop's and
//   the top-up's first with the advert and their last within a second, the gift's from 2.1 s
//   after the collect and its last within 3.2 s; the level moves on only once its payout is
//   paid in full;
// - a level's payout is decided once, on a won level, by a continue or the reward (saved as
//   "LevelBeingLeft"), and its win screen never comes back: the start after a run that ended
//   while it was being left goes on to the next level; a reward that comes after the continue
//   tops the level up to the reward;
// - after a run ends (a kill or a quit) the store holds a state the run could have committed,
//   and the next run's first state owes nothing: the start paid what was owed;
// - "NumWelcomeBack" (gifts collected) never goes down, rises by one at a collect, at most
//   once a run (the popup shows only on a run's first frame) and never past three;
// - the balance goes down only by the boosters' prices: a reveal while the booster is unlocked
//   and has no free use left, a remove once a level, when it turns used without a free use;
//   free uses are only ever used up;
// - "ad_rewarded_viewed" never goes down and rises by one for each reward that reaches the
//   game;
// - "Event_rewarded_ad_timer" is "true" only while "ShopRewordTimeBlockFinish" lies ahead of
//   the clock, by at most ShopRewardTimerMin (15 minutes) — plus however far the clock was set
//   back since the end was written, and with a second's grace after the clock passes the end
//   (the timer ticks once a second); a shop advert's reward sets the end 15 minutes ahead and
//   can only come while the offer is free; a cool-down that ends, also one found over at
//   start-up, leaves "2000-01-01 01:00:00", and the end changes in no other way.
class EconomyRules {
public:
    // `clockSlack`: how far off the caller's clock may be, in ticks.
    EconomyRules(LevelDifficulties levels, WelcomeGifts gifts, int64_t clockSlack,
                 BoosterPrices prices);

    // Counts from `state` on, a state read while the game runs (or once it has started): the
    // ledger holds its balance and what it owes, and nothing is known of the clock's moves. At
    // the first state of a folder, and after steps no player can take.
    void Reset(const SavedState& state);
    // A state read while the game runs. Problems, or none.
    std::vector<std::string> Observe(const SavedState& state, const Sighting& sighting);
    // The local clock was set by `ticks` (clock ±S, a time zone, a later start of the game),
    // `frameTime` seconds into the run (0 for a new run).
    void ClockMoved(int64_t ticks, double frameTime);
    // The run ended, by a kill or a quit, and `restored` is what the store kept: it must be a
    // state the run could have committed, and the next run counts from it. `rewards` and
    // `devCoins`: what may have reached the game since the last sighting (a reward seen and
    // not yet observed, or a late one due in frames the kill cut).
    std::vector<std::string> Restart(const SavedState& restored,
                                     const std::vector<AdvertFor>& rewards = {}, int devCoins = 0);

    // What "BalanceCoins" + "CoinsOwed" must be now.
    int64_t Ledger() const { return run_.back().ledger; }
    // The payouts counting in at the last state (in the first way the balance can have come
    // about).
    std::vector<PayoutKind> Counting() const;

    struct Counts {
        long shopAdverts = 0;       // shop adverts whose reward reached the game
        long winScreenAdverts = 0;  // the same for the win screen
        long shopPayouts = 0;       // seen paid in full
        long continues = 0;         // levels whose payout a continue button decided
        long rewards = 0;           // levels whose payout the reward decided
        long topUps = 0;            // levels topped up by a reward after their continue
        long leftAtStart = 0;       // levels a start went past, their payout decided before
        long coolDownsStarted = 0;
        long coolDownsEnded = 0;
        long restoredOwing = 0;                            // runs that ended with coins owed
        std::array<long, kPayoutKinds> restoredOwingBy{};  // … by the payouts counting in
        long restoredCooling = 0;
        long gifts = 0;  // collects of a welcome-back gift
        long devCoins = 0;
    };
    const Counts& counts() const { return counts_; }

    // A payout counting in.
    struct Running {
        PayoutKind kind;
        int32_t level = 0;  // a level's payout, and a top-up: the level
        std::vector<int32_t> steps;
        size_t paid = 0;
        double since = 0;     // frame time it was seen begun
        double earliest = 0;  // frame time its first step can have come, at the earliest
        bool operator==(const Running&) const = default;
    };
    // One way the payouts can stand.
    struct Account {
        std::vector<Running> running;
        bool operator==(const Account&) const = default;
    };
    // A level whose payout was decided in this run, and what it is worth so far.
    struct Decided {
        int32_t level = 0;
        int32_t worth = 0;
        bool operator==(const Decided&) const = default;
    };
    // The keys these rules read.
    struct View {
        bool empty = true;
        int32_t level = 0;
        int32_t balance = 0;
        int32_t owed = 0;
        int32_t leaving = 0;  // "LevelBeingLeft"
        int32_t adverts = 0;
        bool won = false;
        bool coolingDown = false;
        int32_t gifts = 0;
        std::string blockEnd;
        bool revealUnlocked = false;
        bool removeUnlocked = false;
        bool removeUsed = false;
        int32_t freeReveal = 0;
        int32_t freeRemove = 0;
    };

private:
    struct Step {
        View view;
        double frameTime = 0;
        int64_t ledger = 0;  // the coins granted less those spent: balance + owed
        std::vector<Account> accounts;
        std::vector<Decided> decided;
        std::vector<AdvertFor> rewards;  // that reached the game on the way here
        int devCoins = 0;
        int64_t movedSinceEnd = 0;  // the clock's moves since the block end was written
        bool endKnown = false;      // whether those moves are known
        int64_t movedInRun = 0;
        bool unknown = false;   // a Reset: what came before is not known
        bool runStart = false;  // a run's start: the store before its start pays what it owes
    };
    struct Context {
        const Sighting* sighting = nullptr;  // null: a restored state, its moment unknown
        double before = 0;                   // frame time of the state before
        const std::vector<AdvertFor>* rewards = nullptr;
        int devCoinsMost = 0;     // presses of the coin button, at most
        bool devCoinsAll = true;  // … all of them (else any number up to it)
        // The first frames after a Reset, which may resume a cool-down of unknown origin.
        bool afterReset = false;
    };
    // Where a change of state leads.
    struct Outcome {
        int64_t ledger = 0;
        std::vector<Account> accounts;
        std::vector<Decided> decided;
        Counts counted;  // what it adds to the counts
    };

    std::optional<Outcome> Follow(const Step& from, const View& after, const Context& context,
                                  std::vector<std::string>& problems) const;
    void OfferProblems(const View& before, const View& after, const Context& context,
                       const Step& last, std::vector<std::string>& problems) const;
    // What the boosters can have been charged between two states: 0, and the prices that apply.
    std::vector<int64_t> BoosterCharges(const View& before, const View& after) const;
    static void GiftProblems(const View& before, const View& after,
                             std::vector<std::string>& problems);
    static void LeavingProblems(const View& before, const View& after,
                                std::vector<std::string>& problems);
    int32_t Worth(PayoutKind kind, int32_t level) const;
    Step StartOfRun(const View& view) const;

    LevelDifficulties levels_;
    WelcomeGifts gifts_;
    int64_t clockSlack_;
    BoosterPrices prices_;
    std::vector<Step> run_;  // the run's start, then every state observed in it
    std::optional<double> lastClockMove_;
    bool giftInRun_ = false;  // a gift was collected in this run
    Counts counts_;
};

}  // namespace lumika
