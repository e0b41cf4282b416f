#include "game/LevelsDic.h"

#include "game/BoardKeys.h"
#include "game/LevelVariables.h"
#include "platform/Engine.h"

namespace lumika {

ComponentType LevelsDic::Describe() {
    return ComponentTypeBuilder<LevelsDic>("LevelsDic")
        .Operation("ClearPrefsLevelData", &LevelsDic::ClearPrefsLevelData)
        .ReadOnlyField("LevelsCount", [](const LevelsDic& c) { return c.LevelsList.Count(); })
        .ReadOnlyField("NumOfItems", [](const LevelsDic& c) { return c.newDict.NumOfItems.size(); })
        .Build();
}

void LevelsDic::Bind(SceneBinder& binder) {
    levelVariables = binder.ComponentOf<LevelVariables>(gameObject().Name(), "LevelVariables");
    Background = binder.ImageOf("Background");
    PopUpComingSoon = binder.ImageOf("PopUpComingSoon");
    // The level pack is scene data; a broken one stops the game here, before anything runs.
    newDict = NewDict::LoadFile(engine().LevelsFile());
}

void LevelsDic::Start() {
    DecideLevel();
}

void LevelsDic::DecideLevel() {
    Prefs& prefs = engine().prefs();
    LevelsList = newDict.ToDictionary();
    const int32_t level = prefs.GetInt("LevelNumberSaved");
    if (static_cast<int64_t>(LevelsList.Count()) < level) {
        ShowNoNewLevels();
    } else if (prefs.GetString("LevelVariablesSet") == "false" ||
               LevelsList.WordOfLevel(level) != prefs.GetString("RightWord")) {
        ClearPrefsLevelData();
        levelVariables->LevelGenerateData();
    } else {
        RestoreSavedLevel();
    }
    levelVariables->StartFlowFinishedLevelDic = true;
}

void LevelsDic::ShowNoNewLevels() {
    levelVariables->PopUpComingSoon->SetActive(true);
    Background->sprite = PopUpComingSoon->sprite;
}

void LevelsDic::RestoreSavedLevel() {
    levelVariables->PasteOptionLettersUI();
    levelVariables->PastPics();
    levelVariables->PasteLevelNum();
    levelVariables->SetUserAnswerLetterNum();
    levelVariables->UpdUserAnswerLettersTxt();
    levelVariables->CheckTheAnswer();
    levelVariables->HardLevelCheck();
}

void LevelsDic::ClearPrefsLevelData() {
    ResetOptionsAndAnswerSlots(engine().prefs());
}

}  // namespace lumika
