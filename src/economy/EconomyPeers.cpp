/*
 * Finds the three components on one named object; Play and Report call through these pointers
 * unchecked, so Bind must come before them.
 */
#include "economy/EconomyPeers.h"

#include "analytics/EventsAnalytics.h"
#include "economy/AdsReward.h"
#include "platform/scene/Scene.h"
#include "ui/SoundsManager.h"

namespace lumika {

void EconomyPeers::Bind(SceneBinder& binder, std::string_view objectName) {
    sounds = binder.ComponentOf<SoundsManager>(objectName, "SoundsManager");
    analytics = binder.ComponentOf<EventsAnalytics>(objectName, "EventsAnalytics");
    ads = binder.ComponentOf<AdsReward>(objectName, "AdsReward");
}

}  // namespace lumika
