#include "game/LevelsDic.h"

#include "game/BoardKeys.h"
#include "game/LevelVariables.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace lumika {

namespace {

// What a saved level number that is no level holds, for the log.
std::string SavedLevelText(const Prefs& prefs) {
    switch (prefs.TypeOf("LevelNumberSaved")) {
        case Prefs::ValueType::Int:
            return std::to_string(prefs.GetInt("LevelNumberSaved"));
        case Prefs::ValueType::Text:
            return "the text \"" + prefs.GetString("LevelNumberSaved") + "\"";
        case Prefs::ValueType::Missing:
            break;
    }
    return "nothing";
}

}  // namespace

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
    int32_t level = prefs.GetInt("LevelNumberSaved");
    const bool noLevel = level < 1;
    if (noLevel) {
        // No level comes before the first: a damaged save starts over at level 1, anew.
        Log::Line("LevelsDic: \"LevelNumberSaved\" holds " + SavedLevelText(prefs) +
                  ", which is no level; starting at level 1");
        level = 1;
        prefs.SetInt("LevelNumberSaved", level);
    }
    if (static_cast<int64_t>(LevelsList.Count()) < level) {
        ShowNoNewLevels();
    } else if (noLevel || prefs.GetString("LevelVariablesSet") == "false" ||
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
