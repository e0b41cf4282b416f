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

void CoinBalance::UpdBalance() {
    const std::string balance = std::to_string(Wallet(prefs()).Balance());
    for (Text* text : {BalanceUI, BalanceShopUI, BalanceComingSoon, BalanceWelcomeBackUI}) {
        text->text = balance;
    }
}

}  // namespace lumika
