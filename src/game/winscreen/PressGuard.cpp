/*
 * Keeps a flag and the scene's input dispatcher in step: TryStartPress sets the one and switches
 * the other off, and EnableEventSystem reverses both.
 */
#include "game/winscreen/PressGuard.h"

#include "platform/scene/Scene.h"

namespace lumika {

void PressGuard::Describe(UnitTable<PressGuard>& table) {
    table.Operation("EnableEventSystem", &PressGuard::EnableEventSystem)
        .ReadOnlyField("isBlocked", [](const PressGuard& g) { return g.isBlocked; });
}

void PressGuard::Bind(SceneBinder& binder) {
    EventSystemObject =
        binder.ObjectWith("EventSystemObject", &GameObject::eventSystem, "event system");
}

// A caller that gets true must also call ReleaseAtNextPass on every path out, or input stays off.
bool PressGuard::TryStartPress() {
    if (isBlocked) {
        return false;
    }
    isBlocked = true;
    EventSystemObject->eventSystem->enabled = false;
    return true;
}

void PressGuard::ReleaseAtNextPass() {
    Invoke([this] { EnableEventSystem(); }, 0);
}

void PressGuard::EnableEventSystem() {
    EventSystem* dispatcher = EventSystemObject->eventSystem.get();
    if (!dispatcher->enabled) {
        dispatcher->enabled = true;
        isBlocked = false;
    }
}

}  // namespace lumika
