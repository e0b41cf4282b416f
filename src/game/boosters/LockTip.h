#pragma once

#include <string_view>

#include "platform/scene/FeatureUnit.h"

namespace lumika {

class EventsAnalytics;
class GameObject;
class SceneBinder;
struct UnitPeers;

// The tip beside a booster that is still locked: shown for two seconds at a tap on the locked
// button, and reported once per showing.
class LockTip : public FeatureUnit {
public:
    LockTip(Component& owner, const UnitPeers& peers) : FeatureUnit(owner), peers_(peers) {}
    void Bind(SceneBinder& binder, std::string_view tipName);

    // Shows the tip and reports it; nothing while it is up already.
    void Show(void (EventsAnalytics::*report)());

    GameObject* tip = nullptr;

private:
    Sequence HideLater();

    const UnitPeers& peers_;
};

}  // namespace lumika
