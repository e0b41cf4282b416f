/*
 * Takes payment for one booster use from the saved state and answers whether the caller may go on
 * to apply the effect.
 */
#include "game/boosters/BoosterCharge.h"

#include "game/shop/Core_UI.h"
#include "platform/scene/Scene.h"
#include "state/Wallet.h"

namespace lumika {

void BoosterCharge::Bind(SceneBinder& binder) {
    shop_ = binder.Find<Core_UI>("Core_UI");
}

bool BoosterCharge::Charge(const BoosterPrice& price) {
    Prefs& store = prefs();
    const int32_t free = price.freeUses.Get(store);
    // A count of zero or below falls to coins.
    if (free >= 1) {
        price.freeUses.Set(store, free - 1);
        return true;
    }
    if (!Wallet(store).Spend(price.coins)) {
        shop_->OpenShortOfCoins(price.reportShop);
        return false;
    }
    return true;
}

}  // namespace lumika
