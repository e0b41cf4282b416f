#pragma once

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

class GameObject;
class SceneBinder;

// Stops double presses of the buttons whose presses start long sequences (the win screen's
// continue and reward buttons): a press blocks further presses and switches the input
// dispatcher off; the dispatcher comes back on at the engine's next scheduling pass.
class PressGuard : public FeatureUnit {
public:
    explicit PressGuard(Component& owner) : FeatureUnit(owner) {}
    static void Describe(UnitTable<PressGuard>& table);
    void Bind(SceneBinder& binder);

    // False while a press is being handled; else blocks and switches input off.
    bool TryStartPress();
    // Input back on, and the block lifted, at the next scheduling pass.
    void ReleaseAtNextPass();
    // Switches the dispatcher back on and lifts the block; nothing when it is on already.
    void EnableEventSystem();
    bool IsBlocked() const { return isBlocked; }

    GameObject* EventSystemObject = nullptr;

private:
    bool isBlocked = false;
};

}  // namespace lumika
