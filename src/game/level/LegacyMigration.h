#pragma once

#include "platform/scene/FeatureUnit.h"

namespace lumika {

// The one-time move of the earlier version's saved variables (GraphVariables) into the save
// store, on creation: a fresh install gets the starting values, an upgraded player keeps
// level, coins, free boosters, sounds and tutorial progress, and the level is dealt anew.
class LegacyMigration : public FeatureUnit {
public:
    explicit LegacyMigration(Component& owner) : FeatureUnit(owner) {}

    void MigrateLegacyData();
};

}  // namespace lumika
