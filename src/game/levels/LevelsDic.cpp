/*
 * Keeps the level pack as a scene component: Bind loads and checks the file, and MakeLevelsList
 * later makes the numbered map from it. Between the two, LevelsList is still empty and LevelCount
 * gives 0, though the pack is already loaded.
 */
#include "game/levels/LevelsDic.h"

#include "platform/Engine.h"
#include "state/BoardResets.h"

namespace lumika {

ComponentType LevelsDic::Describe() {
    return ComponentTypeBuilder<LevelsDic>("LevelsDic")
        .Operation("ClearPrefsLevelData", &LevelsDic::ClearPrefsLevelData)
        .Field("StartAtLevel", &LevelsDic::StartAtLevel)
        .ReadOnlyField("LevelsCount", [](const LevelsDic& c) { return c.LevelsList.Count(); })
        .ReadOnlyField("NumOfItems", [](const LevelsDic& c) { return c.newDict.NumOfItems.size(); })
        .Build();
}

void LevelsDic::Bind(SceneBinder&) {
    // The level pack is scene data; a broken one stops the game here, before anything runs.
    newDict = NewDict::LoadFile(engine().DataFile(kLevelPackFile));
}

void LevelsDic::MakeLevelsList() {
    // The map is replaced, not added to, so a second call does not double the levels.
    LevelsList = newDict.ToDictionary();
}

int64_t LevelsDic::LevelCount() const {
    return static_cast<int64_t>(LevelsList.Count());
}

void LevelsDic::ClearPrefsLevelData() {
    ResetBoardForRegeneration(engine().prefs());
}

}  // namespace lumika
