/*
 * Writes the wallet's balance into four texts, directly or as a count-up that CountFrom starts.
 * Each UpdBalance call moves the count on by one frame's time, so a second call in a frame would
 * speed it up.
 */
#include "game/shop/CoinBalance.h"

#include "platform/Engine.h"
#include "state/Wallet.h"

namespace lumika {

void CoinBalance::Describe(UnitTable<CoinBalance>& table) {
    table.Operation("UpdBalance", &CoinBalance::UpdBalance);
}

void CoinBalance::Bind(SceneBinder& binder) {
    BalanceUI = binder.TextOf("BalanceUI");
    BalanceShopUI = binder.TextOf("BalanceShopUI");
    BalanceComingSoon = binder.TextOf("BalanceComingSoon");
    BalanceWelcomeBackUI = binder.TextOf("BalanceWelcomeBackUI");
}

namespace {
constexpr double kCountSeconds = 0.6;
}  // namespace

void CoinBalance::CountFrom(int32_t shown) {
    countFrom_ = shown;
    countedFor_ = 0;
}

int32_t CoinBalance::Shown(int32_t balance) {
    if (!countFrom_) {
        return balance;
    }
    countedFor_ += engine().frameClock().DeltaTime();
    // A start at or above the balance ends the count at once, so the texts never count down.
    if (countedFor_ >= kCountSeconds || *countFrom_ >= balance) {
        countFrom_.reset();
        return balance;
    }
    // From 100 to 200, 0.3 of 0.6 seconds gives a share of 0.5 and shows 150. The 64-bit
    // difference cannot overflow.
    const double share = countedFor_ / kCountSeconds;
    return *countFrom_ + static_cast<int32_t>((int64_t{balance} - *countFrom_) * share);
}

void CoinBalance::UpdBalance() {
    const std::string balance = std::to_string(Shown(Wallet(prefs()).Balance()));
    for (Text* text : {BalanceUI, BalanceShopUI, BalanceComingSoon, BalanceWelcomeBackUI}) {
        text->text = balance;
    }
}

}  // namespace lumika
