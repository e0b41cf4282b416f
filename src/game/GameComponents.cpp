#include "game/GameComponents.h"

#include "game/LevelVariables.h"
#include "game/LevelsDic.h"
#include "platform/scene/ComponentRegistry.h"

namespace lumika {

void RegisterGameComponents(ComponentRegistry& registry) {
    registry.Register(LevelVariables::Describe());
    registry.Register(LevelsDic::Describe());
}

}  // namespace lumika
