#pragma once

#include <array>
#include <cstdint>
#include <optional>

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
    // The texts count from `shown` up to the balance over a short while, as after the coins a
    // count-up left owed are paid at start-up.
    void CountFrom(int32_t shown);

    Text* BalanceUI = nullptr;
    Text* BalanceShopUI = nullptr;
    Text* BalanceComingSoon = nullptr;
    Text* BalanceWelcomeBackUI = nullptr;

private:
    int32_t Shown(int32_t balance);

    std::optional<int32_t> countFrom_;
    double countedFor_ = 0;
};

}  // namespace lumika
