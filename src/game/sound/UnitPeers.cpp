/*
 * Looks up the sounds and analytics components on one named object; Play and Report dereference
 * them, so Bind must run first.
 */
#include "game/sound/UnitPeers.h"

#include "game/analytics/EventsAnalytics.h"
#include "game/sound/SoundsManager.h"
#include "platform/scene/Scene.h"

namespace lumika {

void UnitPeers::Bind(SceneBinder& binder, std::string_view objectName) {
    sounds = binder.ComponentOf<SoundsManager>(objectName, "SoundsManager");
    analytics = binder.ComponentOf<EventsAnalytics>(objectName, "EventsAnalytics");
}

}  // namespace lumika
