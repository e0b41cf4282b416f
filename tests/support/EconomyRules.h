#pragma once

// How coins, watched adverts and the shop offer's cool-down may change, checked on the saved
// keys beside the board's rules (BoardInvariants.h), by the kill test and the fuzzer alike.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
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

enum class PayoutKind { Continue, Reward, ShopAdvert, Gift };

// The scene's RevealBoosterPriceCost and RemoveBoosterPriceCost.
struct BoosterPrices {
    int32_t reveal = 0;
    int32_t remove = 0;
};

// The steps a payout is counted in: a continue button 4, 12 or 20 in four parts, the win
// screen's reward 20, 36 or 60 in six parts and the rest, the shop advert 12, 12, 12, 12, 2.
// Steps of 0 are left out: they change nothing.
std::vector<int32_t> PayoutSteps(PayoutKind kind, const LevelDifficulties& levels, int32_t level);
// A welcome-back gift's: five equal parts and the rest.
std::vector<int32_t> GiftSteps(int32_t gift);

// What the caller knows of the moment it read a state, besides the state.
struct Sighting {
    int64_t localNow = 0;  // the local wall clock, in ticks
    double frameTime = 0;  // seconds of frame time since this run of the game started
    int watched = 0;       // adverts watched to the end ("ads watch") since the last sighting
};

// Follows one save folder through the states read from it, run after run of the game:
// - the balance moves only by the steps of payouts the game makes, each begun by what the
//   player did: a continue once per run on a won level, a reward after an advert watched on
//   the win screen (instead of the continue), a shop advert after an advert watched from the
//   shop, a welcome-back gift after a collect; steps come no closer than their count-up
//   spaces them (0.1 s, the reward's 0.2 s), the shop's first with the advert and its last
//   within a second, the reward's 1.5 s after the advert, the gift's from 2.1 s after the
//   collect and its last within 3.2 s; the level moves on only once its payout of that run is
//   complete. A run that ends (a kill or a quit) leaves any payout part paid;
// - "NumWelcomeBack" (gifts collected) never goes down, rises by one at a collect, at most
//   once a run (the popup shows only on a run's first frame) and never past three; each rise
//   pays the gift it counts;
// - the balance goes down only by the boosters' prices: a reveal while the booster is unlocked
//   and has no free use left, a remove once a level, when it turns used without a free use;
//   free uses are only ever used up;
// - "ad_rewarded_viewed" never goes down and rises by one for each advert watched;
// - "Event_rewarded_ad_timer" is "true" only while "ShopRewordTimeBlockFinish" lies ahead of
//   the clock, by at most ShopRewardTimerMin (15 minutes) — plus however far the clock was set
//   back since the end was written, and with a second's grace after the clock passes the end
//   (the timer ticks once a second); a watched shop advert sets the end 15 minutes ahead and
//   can only come while the offer is free; a cool-down that ends, also one found over at
//   start-up, leaves "2000-01-01 01:00:00", and the end changes in no other way.
class EconomyRules {
public:
    // `clockSlack`: how far off the caller's clock may be, in ticks.
    EconomyRules(LevelDifficulties levels, WelcomeGifts gifts, int64_t clockSlack,
                 BoosterPrices prices);

    // Counts from `state` on, with no payout running and nothing known of the clock's moves:
    // at the first state of a folder, and after steps no player can take.
    void Reset(const SavedState& state);
    // A state read while the game runs. Problems, or none.
    std::vector<std::string> Observe(const SavedState& state, const Sighting& sighting);
    // The local clock was set by `ticks` (clock ±S, a time zone, a later start of the game),
    // `frameTime` seconds into the run (0 for a new run).
    void ClockMoved(int64_t ticks, double frameTime);
    // The run ended, by a kill or a quit, and `restored` is what the store kept: it must be a
    // state the run could have committed, and the next run counts from it.
    std::vector<std::string> Restart(const SavedState& restored);

    struct Counts {
        long shopAdverts = 0;
        long winScreenAdverts = 0;
        long shopPayouts = 0;  // paid in full
        long rewards = 0;      // levels left through the reward sequence
        long continues = 0;    // levels left through a continue button
        long coolDownsStarted = 0;
        long coolDownsEnded = 0;
        long restoredPaying = 0;  // runs that ended with a payout begun, not paid in full
        long restoredCooling = 0;
        long gifts = 0;  // collects of a welcome-back gift
    };
    const Counts& counts() const { return counts_; }

    struct Running {
        PayoutKind kind;
        std::vector<int32_t> steps;
        size_t paid = 0;
        double since = 0;     // frame time it was asked for
        double earliest = 0;  // frame time its first step can have come, at the earliest
        bool operator==(const Running&) const = default;
    };
    // One way the balance can have come about in this run.
    struct Account {
        int64_t base = 0;  // the balance but for the payouts still running
        std::vector<Running> running;
        bool levelPaying = false;  // the current level's payout of this run has begun
        bool operator==(const Account&) const = default;
    };
    // The keys these rules read.
    struct View {
        bool empty = true;
        int32_t level = 0;
        int32_t balance = 0;
        int32_t adverts = 0;
        bool won = false;
        bool coolingDown = false;
        int32_t gifts = 0;
        std::string placement;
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
        std::vector<Account> accounts;
        int64_t movedSinceEnd = 0;  // the clock's moves since the block end was written
        bool endKnown = false;      // whether those moves are known
        int64_t movedInRun = 0;
        bool unknown = false;  // a Reset: what came before is not known
    };
    struct Context {
        const Sighting* sighting = nullptr;  // null: a restored state, its moment unknown
        double before = 0;                   // frame time of the state before
        int watched = 0;
        // The first frames after a Reset, which may resume a cool-down of unknown origin.
        bool afterReset = false;
    };

    std::vector<Account> Follow(const View& before, const View& after, const Context& context,
                                const std::vector<Account>& accounts,
                                std::vector<std::string>& problems, Counts& counts) const;
    void OfferProblems(const View& before, const View& after, const Context& context,
                       const Step& last, std::vector<std::string>& problems) const;
    // What the boosters can have been charged between two states: 0, and the prices that apply.
    std::vector<int64_t> BoosterCharges(const View& before, const View& after) const;
    static void GiftProblems(const View& before, const View& after,
                             std::vector<std::string>& problems);

    LevelDifficulties levels_;
    WelcomeGifts gifts_;
    int64_t clockSlack_;
    BoosterPrices prices_;
    std::vector<Step> run_;  // the run's start, then every state observed in it
    std::optional<double> lastClockMove_;
    std::vector<double> shopAdvertsPaying_;  // when each was watched
    bool giftInRun_ = false;                 // a gift was collected in this run
    Counts counts_;
};

}  // namespace lumika
