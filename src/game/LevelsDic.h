#pragma once

#include "game/NewDict.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "ui/LevelProgress.h"

namespace lumika {

class LevelVariables;

// The level catalogue. On its first frame it decides what the player sees: a new level, the
// saved one, or the no-new-levels popup.
class LevelsDic : public Component, public LevelProgress {
public:
    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;
    void Start() override;

    void ClearPrefsLevelData();

    int64_t LevelCount() const override;
    std::string NormalBackground() const override;

    LevelVariables* levelVariables = nullptr;
    NewDict newDict;
    LevelMap LevelsList;
    Image* Background = nullptr;
    Image* PopUpComingSoon = nullptr;
    // A tester's start at this level (`--level N`); 0 plays the saved one.
    int32_t StartAtLevel = 0;

private:
    void DecideLevel();
    void RestoreSavedLevel();
    void ShowNoNewLevels();
};

}  // namespace lumika
