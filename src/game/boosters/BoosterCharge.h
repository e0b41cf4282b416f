#pragma once

#include <cstdint>

#include "platform/scene/FeatureUnit.h"
#include "state/SavedKeys.h"

namespace lumika {

class Core_UI;
class SceneBinder;

// What one use of a booster costs: a free use while any are left, else its price in coins.
struct BoosterPrice {
    IntKey freeUses;
    int32_t coins = 0;
    // Whether the shop opened for want of coins is reported as the shop's opening.
    bool reportShop = false;
};

// Takes the price of a booster's use, or opens the shop when the player cannot pay it: the
// one way both boosters are paid.
class BoosterCharge : public FeatureUnit {
public:
    explicit BoosterCharge(Component& owner) : FeatureUnit(owner) {}
    void Bind(SceneBinder& binder);

    // A free use first, then coins; false, with the shop opened, when neither is there.
    bool Charge(const BoosterPrice& price);

private:
    Core_UI* shop_ = nullptr;
};

}  // namespace lumika
