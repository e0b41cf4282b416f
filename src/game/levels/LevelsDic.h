#pragma once

#include "game/levels/NewDict.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace lumika {

// The level pack's file among the game's data.
inline constexpr std::string_view kLevelPackFile = "levels.json";

// The level catalogue: the level pack, loaded when the scene binds, and its levels by number.
// What the player sees on the first frame is the level controller's decision, which reads it.
class LevelsDic : public Component {
public:
    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;

    // The levels by number, from the pack; made on the first frame, before the level is decided.
    void MakeLevelsList();
    void ClearPrefsLevelData();
    int64_t LevelCount() const;

    NewDict newDict;
    LevelMap LevelsList;
    // A tester's start at this level (`--level N`); 0 plays the saved one.
    int32_t StartAtLevel = 0;
};

}  // namespace lumika
