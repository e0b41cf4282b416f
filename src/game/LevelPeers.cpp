#include "game/LevelPeers.h"

#include "analytics/EventsAnalytics.h"
#include "game/LevelsDic.h"
#include "game/WinScreenLogic.h"
#include "platform/scene/Scene.h"
#include "ui/SoundsManager.h"

namespace lumika {

void LevelPeers::Bind(SceneBinder& binder, std::string_view objectName) {
    levelsDic = binder.ComponentOf<LevelsDic>(objectName, "LevelsDic");
    winScreenLogic = binder.ComponentOf<WinScreenLogic>(objectName, "WinScreenLogic");
    sounds = binder.ComponentOf<SoundsManager>(objectName, "SoundsManager");
    analytics = binder.ComponentOf<EventsAnalytics>(objectName, "EventsAnalytics");
}

}  // namespace lumika
