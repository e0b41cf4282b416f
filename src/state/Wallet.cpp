/*
 * Keeps the coin balance in the save store alone: Spend goes through Add, and Add through Balance,
 * with no cached copy.
 */
#include "state/Wallet.h"

#include <algorithm>
#include <string>

#include "platform/Int32.h"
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
    // Added in 64 bits, since 2147483647 + 1 would overflow int32_t before it could be clamped.
    const int64_t sum = int64_t{Balance()} + coins;
    keys::BalanceCoins.Set(*prefs_, SaturatedInt32(sum));
}

bool Wallet::Spend(int32_t price) {
    // A negative price would pass the balance check and add coins.
    if (price < 0 || Balance() < price) {
        return false;
    }
    Add(-price);
    return true;
}

}  // namespace lumika
