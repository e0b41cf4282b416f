#pragma once

#include <cstdint>
#include <optional>

#include "platform/Sequence.h"

namespace lumika {

class Prefs;

// How a count-up pays an amount: `parts` equal integer parts, each followed by a wait, then
// (when `payRemainder`) the rest of the division, followed by `waitAfterRemainder` if any.
struct CountUpPlan {
    int32_t amount = 0;
    int parts = 4;
    double waitAfterPart = 0.1;
    bool payRemainder = true;
    std::optional<double> waitAfterRemainder;

    // What the steps add up to: the amount, less what does not divide without a remainder step.
    int32_t Total() const;
};

// Coins that are earned in one frame and counted into the balance over the next seconds.
//
// The store commits whole frames, but a count-up spans many, so a game that quits or is killed
// in the middle of one must know what it still owes. The frame that decides a payout saves
// its whole amount in "CoinsOwed"; each step moves its part from "CoinsOwed" to "BalanceCoins"
// in one commit; the next start pays what is left (SettleOwedCoins) before anything else runs.
// So from the decision on, balance + owed is what the player has, at every commit.
class CoinPayout {
public:
    // Saves the plan's whole amount as owed. Call it in the frame of the decision that earns
    // the coins, not when the count-up begins.
    static CoinPayout Owe(Prefs& prefs, CountUpPlan plan);

    int32_t Total() const { return plan_.Total(); }

    // The steps on the frame loop. Each re-reads the balance, so coins added or spent by other
    // code in between stay counted.
    friend Sequence CountUp(CoinPayout payout);

private:
    CoinPayout(Prefs& prefs, CountUpPlan plan) : prefs_(&prefs), plan_(plan) {}
    void Step(int32_t coins) const;

    Prefs* prefs_;
    CountUpPlan plan_;
};

// Pays every coin still owed, at start-up, before the first frame. Returns the coins paid.
int32_t SettleOwedCoins(Prefs& prefs);

// The won level whose win screen has chosen its payout ("LevelBeingLeft"). From that frame
// the game is on its way to the next level: a start that finds the level still current goes on
// to the next one, as the finished sequence would have. The raise of "LevelNumberSaved" clears
// it in the same commit.
void MarkLevelBeingLeft(Prefs& prefs, int32_t level);
bool LevelIsBeingLeft(const Prefs& prefs, int32_t level);
void ClearLevelBeingLeft(Prefs& prefs);

}  // namespace lumika
