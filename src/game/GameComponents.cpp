#include "game/GameComponents.h"

#include "game/LevelVariables.h"
#include "game/LevelsDic.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/SoundsManager.h"

namespace lumika {

void RegisterGameComponents(ComponentRegistry& registry) {
    registry.Register(LevelVariables::Describe());
    registry.Register(LevelsDic::Describe());
    registry.Register(SoundsManager::Describe());
}

}  // namespace lumika
