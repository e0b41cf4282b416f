#include "game/LevelsDic.h"

#include "game/LevelVariables.h"
#include "layout/DynamicGrid.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/BoardResets.h"
#include "state/SavedKeys.h"
#include "ui/RateUsManager.h"

namespace lumika {

namespace {

// What a saved level number that is no level holds, for the log.
std::string SavedLevelText(const Prefs& prefs) {
    const std::string_view key = keys::LevelNumberSaved.name;
    switch (prefs.TypeOf(key)) {
        case Prefs::ValueType::Int:
            return std::to_string(prefs.GetInt(key));
        case Prefs::ValueType::Text:
            return "the text \"" + prefs.GetString(key) + "\"";
        case Prefs::ValueType::Missing:
            break;
    }
    return "nothing";
}

}  // namespace

ComponentType LevelsDic::Describe() {
    return ComponentTypeBuilder<LevelsDic>("LevelsDic")
        .Operation("ClearPrefsLevelData", &LevelsDic::ClearPrefsLevelData)
        .Field("StartAtLevel", &LevelsDic::StartAtLevel)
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
    if (StartAtLevel > 0) {
        // Dealt anew below unless the saved board is already that level's.
        keys::LevelNumberSaved.Set(prefs, StartAtLevel);
    }
    int32_t level = keys::LevelNumberSaved.Get(prefs);
    const bool noLevel = level < 1;
    if (noLevel) {
        // No level comes before the first: a damaged save starts over at level 1, anew.
        Log::Line("LevelsDic: \"" + std::string(keys::LevelNumberSaved.name) + "\" holds " +
                  SavedLevelText(prefs) + ", which is no level; starting at level 1");
        level = 1;
        keys::LevelNumberSaved.Set(prefs, level);
    }
    const std::string saved = keys::RightWord.Get(prefs);
    const bool otherWord = LevelsList.WordOfLevel(level) != saved;
    if (static_cast<int64_t>(LevelsList.Count()) < level) {
        ShowNoNewLevels();
    } else if (noLevel || keys::LevelVariablesSet.IsFalse(prefs) || otherWord) {
        if (noLevel || (!saved.empty() && otherWord)) {
            // A board of another word replaces the saved one (a changed level pack, a damaged
            // save): the remove booster was spent on that board, not on this one.
            keys::IsRemoveBoosterUsed.Set(prefs, false);
        }
        ClearPrefsLevelData();
        levelVariables->generation.LevelGenerateData();
    } else {
        RestoreSavedLevel();
    }
    levelVariables->startup.StartFlowFinishedLevelDic = true;
    levelVariables->peers.grid->ResizeCells();
}

void LevelsDic::ShowNoNewLevels() {
    levelVariables->nextLevel.PopUpComingSoon->SetActive(true);
    levelVariables->peers.rateUs->RateUsObject();
    Background->sprite = PopUpComingSoon->sprite;
}

void LevelsDic::RestoreSavedLevel() {
    BoardView& board = levelVariables->board;
    board.PasteOptionLettersUI();
    board.PastPics();
    board.PasteLevelNum();
    board.SetUserAnswerLetterNum();
    board.UpdUserAnswerLettersTxt();
    levelVariables->reveal.RevealBoosterUI();
    levelVariables->remove.RemoveBoosterUI();
    levelVariables->inputTutorial.TutorialInputLetter();
    levelVariables->revealTutorial.TutorialReveal();
    levelVariables->answer.CheckTheAnswer();
    levelVariables->removeBoosterTutorial.TutorRemoveBooster();
    levelVariables->difficulty.HardLevelCheck();
}

int64_t LevelsDic::LevelCount() const {
    return static_cast<int64_t>(LevelsList.Count());
}

std::string LevelsDic::NormalBackground() const {
    return std::string(kNormalBackground);
}

void LevelsDic::ClearPrefsLevelData() {
    ResetBoardForRegeneration(engine().prefs());
}

}  // namespace lumika
