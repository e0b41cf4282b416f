#include "game/GameComponents.h"

#include "analytics/AnalyticsSetup.h"
#include "analytics/EventsAnalytics.h"
#include "game/LevelVariables.h"
#include "game/LevelsDic.h"
#include "game/WinScreenLogic.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/SoundsManager.h"

namespace lumika {

void RegisterGameComponents(ComponentRegistry& registry) {
    registry.Register(LevelVariables::Describe());
    registry.Register(LevelsDic::Describe());
    registry.Register(WinScreenLogic::Describe());
    registry.Register(EventsAnalytics::Describe());
    registry.Register(AnalyticsSetup::Describe());
    registry.Register(SoundsManager::Describe());
}

}  // namespace lumika
