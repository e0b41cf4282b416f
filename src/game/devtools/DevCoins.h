#pragma once

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

// The tester's coins button of the level controller.
class DevCoins : public FeatureUnit {
public:
    explicit DevCoins(Component& owner) : FeatureUnit(owner) {}
    static void Describe(UnitTable<DevCoins>& table);

    // Ten thousand, whatever the name says: enough to try every booster many times over.
    void DEV_Plus1000Coins();
};

}  // namespace lumika
