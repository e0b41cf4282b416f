/*
 * Keeps the coin balance in the store, with no copy in the wallet. Spend and CountUpCoins change
 * it through Add, so Add's limits hold for them too.
 */
#include "state/Wallet.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "state/SavedKeys.h"

namespace lumika {

int32_t Wallet::Balance() const {
    return keys::BalanceCoins.Get(*prefs_);
}

void Wallet::Add(int32_t coins) {
    if (prefs_->TypeOf(keys::BalanceCoins.name) == Prefs::ValueType::Text) {
        Log::Line("Wallet: \"BalanceCoins\" holds the text \"" +
                  prefs_->GetString(keys::BalanceCoins.name) + "\", not a number; counting from 0");
    }
    // Summed in 64 bits, so 2147483647 + 1 is clamped to 2147483647 before it is narrowed.
    const int64_t sum = int64_t{Balance()} + coins;
    keys::BalanceCoins.Set(
        *prefs_, static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max())));
}

bool Wallet::Spend(int32_t price) {
    // A negative price would pay coins in through Add(-price), so it is refused.
    if (price < 0 || Balance() < price) {
        return false;
    }
    Add(-price);
    return true;
}

Sequence CountUpCoins(Wallet wallet, CountUpPlan plan) {
    // An amount of 10 in 4 parts pays 2 four times, then the remainder of 2. With no parts, the
    // remainder is the whole amount.
    const int32_t part = plan.parts > 0 ? plan.amount / plan.parts : 0;
    for (int step = 0; step < plan.parts; ++step) {
        wallet.Add(part);
        co_await WaitSeconds(plan.waitAfterPart);
    }
    if (plan.payRemainder) {
        wallet.Add(plan.amount - part * plan.parts);
        if (plan.waitAfterRemainder) {
            co_await WaitSeconds(*plan.waitAfterRemainder);
        }
    }
}

}  // namespace lumika
