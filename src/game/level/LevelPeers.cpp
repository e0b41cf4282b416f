/*
 * Finds the win screen's peers first, then the level catalogue, both by the same object name.
 */
#include "game/level/LevelPeers.h"

#include "game/levels/LevelsDic.h"
#include "platform/scene/Scene.h"

namespace lumika {

void LevelPeers::Bind(SceneBinder& binder, std::string_view objectName) {
    WinScreenPeers::Bind(binder, objectName);
    levelsDic = binder.ComponentOf<LevelsDic>(objectName, "LevelsDic");
}

}  // namespace lumika
