/*
 * Keeps earned coins on record as owed while they are counted into the wallet. Owe saves the debt
 * first, CountUp then pays it off step by step, and SettleOwedCoins pays at once what an
 * interrupted count-up left. The level marker beside it is a single saved number, with 0 for none.
 */
#include "state/CoinPayout.h"

#include <algorithm>
#include <string>

#include "platform/Int32.h"
#include "platform/Log.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace lumika {

namespace {

int32_t Part(const CountUpPlan& plan) {
    // Rounds toward zero: 10 coins in 4 parts are 2 each. No parts gives 0 instead of a division
    // by zero.
    return plan.parts > 0 ? plan.amount / plan.parts : 0;
}

// A save edited to owe less than zero owes nothing.
int32_t Owed(const Prefs& prefs) {
    return std::max(0, keys::CoinsOwed.Get(prefs));
}

}  // namespace

int32_t CountUpPlan::Total() const {
    const int32_t parted = Part(*this) * std::max(parts, 0);
    // For 10 coins in 4 parts: 10 with the remainder step, 8 without it.
    return payRemainder ? amount : parted;
}

CoinPayout CoinPayout::Owe(Prefs& prefs, CountUpPlan plan) {
    const CoinPayout payout(prefs, plan);
    // Added to any earlier debt, since another payout may still be running; the 64-bit sum is held
    // to the int32 range instead of wrapping.
    keys::CoinsOwed.Set(prefs, SaturatedInt32(int64_t{Owed(prefs)} + std::max(payout.Total(), 0)));
    return payout;
}

void CoinPayout::Step(int32_t coins) const {
    // Both writes happen with no wait between them, so no frame ends with the coins counted twice
    // or lost.
    Wallet(*prefs_).Add(coins);
    keys::CoinsOwed.Set(*prefs_, std::max(0, Owed(*prefs_) - coins));
}

// Taken by value: the coroutine keeps its own copy across the waits, and `plan` refers into it.
Sequence CountUp(CoinPayout payout) {
    const CountUpPlan& plan = payout.plan_;
    const int32_t part = Part(plan);
    for (int step = 0; step < plan.parts; ++step) {
        payout.Step(part);
        co_await WaitSeconds(plan.waitAfterPart);
    }
    if (plan.payRemainder) {
        // 10 coins in 4 parts leave 10 - 2 * 4 = 2; with no parts this pays the whole amount.
        payout.Step(plan.amount - part * plan.parts);
        if (plan.waitAfterRemainder) {
            co_await WaitSeconds(*plan.waitAfterRemainder);
        }
    }
}

int32_t SettleOwedCoins(Prefs& prefs) {
    const int32_t owed = Owed(prefs);
    if (owed > 0) {
        Log::Line("CoinPayout: paying " + std::to_string(owed) +
                  " coins a count-up left owed when the game last stopped");
        Wallet(prefs).Add(owed);
    }
    // Tests the raw key, not `owed`, so a negative value is cleared too.
    if (keys::CoinsOwed.Get(prefs) != 0) {
        keys::CoinsOwed.Set(prefs, 0);
    }
    return owed;
}

void MarkLevelBeingLeft(Prefs& prefs, int32_t level) {
    keys::LevelBeingLeft.Set(prefs, level);
}

bool LevelIsBeingLeft(const Prefs& prefs, int32_t level) {
    // Level 0 never matches, as 0 is the cleared marker.
    return level > 0 && keys::LevelBeingLeft.Get(prefs) == level;
}

void ClearLevelBeingLeft(Prefs& prefs) {
    if (keys::LevelBeingLeft.Get(prefs) != 0) {
        keys::LevelBeingLeft.Set(prefs, 0);
    }
}

}  // namespace lumika
