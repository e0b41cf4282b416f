#pragma once

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

// What the level controller keeps from start-up on: whether the catalogue has decided the
// level, and the countdown to the next last-seen save.
class LevelStartup : public FeatureUnit {
public:
    explicit LevelStartup(Component& owner) : FeatureUnit(owner) {}
    static void Describe(UnitTable<LevelStartup>& table);

    // Every frame: "sysString" is written every 60 s once the scene's start value ran out.
    void CountDownLastSeen();

    float LeftTimeBeforeSave = 0;  // a scene value; must be positive for the last-seen save
    bool StartFlowFinishedLevelDic = false;
};

}  // namespace lumika
