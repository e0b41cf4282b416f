/*
 * Extends the economy lookup with four more components of the same scene object, kept as plain
 * pointers; they are null until Bind has run, so no unit may call through them earlier.
 */
#include "game/LevelPeers.h"

#include "game/LevelsDic.h"
#include "game/WinScreenLogic.h"
#include "layout/DynamicGrid.h"
#include "platform/scene/Scene.h"
#include "ui/RateUsManager.h"

namespace lumika {

void LevelPeers::Bind(SceneBinder& binder, std::string_view objectName) {
    EconomyPeers::Bind(binder, objectName);
    levelsDic = binder.ComponentOf<LevelsDic>(objectName, "LevelsDic");
    winScreenLogic = binder.ComponentOf<WinScreenLogic>(objectName, "WinScreenLogic");
    grid = binder.ComponentOf<DynamicGrid>(objectName, "DynamicGrid");
    rateUs = binder.ComponentOf<RateUsManager>(objectName, "RateUsManager");
}

}  // namespace lumika
