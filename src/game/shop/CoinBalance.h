#pragma once

#include <array>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

class SceneBinder;
class Text;

// The balance texts (board header, shop, no-new-levels popup, welcome-back gift), written
// from "BalanceCoins" every frame, so each step of a count-up shows on the next frame.
class CoinBalance : public FeatureUnit {
public:
    explicit CoinBalance(Component& owner) : FeatureUnit(owner) {}
    static void Describe(UnitTable<CoinBalance>& table);
    void Bind(SceneBinder& binder);

    void UpdBalance();

    Text* BalanceUI = nullptr;
    Text* BalanceShopUI = nullptr;
    Text* BalanceComingSoon = nullptr;
    Text* BalanceWelcomeBackUI = nullptr;
};

}  // namespace lumika
