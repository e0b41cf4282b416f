/*
 * Settles which level the player is on, then picks one of three outcomes: the popup past the last
 * level, a new deal, or the saved board redrawn. The level number may be changed by a start
 * override, by the repair of a damaged save, or by finishing an interrupted move to the next
 * level. Each change is written to the store as well as to the local variable, because
 * LevelGenerateData reads the number from the store. The three outcomes meet again at the end,
 * where start-up is marked finished and the grid is resized.
 */
#include "game/level/LevelDecision.h"

#include "game/board/BoardView.h"
#include "game/board/DynamicGrid.h"
#include "game/boosters/RemoveBooster.h"
#include "game/boosters/RevealBooster.h"
#include "game/level/AnswerInput.h"
#include "game/level/LevelGeneration.h"
#include "game/level/LevelStartup.h"
#include "game/levels/LevelsDic.h"
#include "game/rateus/RateUsManager.h"
#include "game/tutorials/InputTutorial.h"
#include "game/tutorials/RemoveBoosterTutorial.h"
#include "game/tutorials/RevealTutorial.h"
#include "game/winscreen/LevelDifficulty.h"
#include "game/winscreen/WinScreenLogic.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/BoardResets.h"
#include "state/CoinPayout.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

// What a saved level number that is no level holds, for the log.
std::string SavedLevelText(const Prefs& prefs) {
    // The stored type is checked first, so that a number and a text are each read with their own
    // getter and a missing key is reported as "nothing".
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

void LevelDecision::Bind(SceneBinder& binder) {
    Background = binder.ImageOf("Background");
    PopUpComingSoon = binder.ObjectWith("PopUpComingSoon", &GameObject::image, "image");
}

void LevelDecision::DecideLevel() {
    Prefs& prefs = this->prefs();
    LevelsDic& catalogue = *peers_.levelsDic;
    catalogue.MakeLevelsList();
    if (catalogue.StartAtLevel > 0) {
        // Dealt anew below unless the saved board is already that level's.
        keys::LevelNumberSaved.Set(prefs, catalogue.StartAtLevel);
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
    // Asked before the next call clears the level being left. The clearing happens whatever the
    // answer, so the same level is not gone past again on a later start.
    const bool leaving = LevelIsBeingLeft(prefs, level);
    ClearLevelBeingLeft(prefs);
    if (leaving) {
        level = GoPastWonLevel(level);
    }
    const std::string saved = keys::RightWord.Get(prefs);
    // A level outside the catalogue has no word, which also compares as different. That is why the
    // level count is tested before this result is used to choose a deal.
    const bool otherWord = catalogue.LevelsList.WordOfLevel(level) != saved;
    if (catalogue.LevelCount() < level) {
        ShowNoNewLevels();
    } else if (noLevel || keys::LevelVariablesSet.IsFalse(prefs) || otherWord) {
        if (noLevel || (!saved.empty() && otherWord)) {
            // A board of another word replaces the saved one (a changed level pack, a damaged
            // save): the remove booster was spent on that board, not on this one.
            keys::IsRemoveBoosterUsed.Set(prefs, false);
        }
        catalogue.ClearPrefsLevelData();
        generation_.LevelGenerateData();
        // Comes after the deal, when the saved level is already the next one. If that level is
        // past the catalogue, this is not reached and the popup branch makes the RateUsObject call
        // itself.
        if (leaving) {
            peers_.winScreenLogic->WinScreenClassicLevelReward();
            peers_.rateUs->RateUsObject();
        }
    } else {
        RestoreSavedLevel();
    }
    startup_.StartFlowFinishedLevelDic = true;
    peers_.grid->ResizeCells();
}

int32_t LevelDecision::GoPastWonLevel(int32_t level) {
    Prefs& prefs = this->prefs();
    Log::Line("LevelsDic: level " + std::to_string(level) +
              " was being left when the game stopped; going on to the next");
    // Leaving level 7 stores 8 and returns 8. With seven levels in the catalogue the popup
    // follows; the 8 and the false flag stay stored, so a longer catalogue would deal level 8 on a
    // later start.
    keys::LevelNumberSaved.Set(prefs, level + 1);
    ResetBoardForNextLevel(prefs);
    keys::LevelVariablesSet.Set(prefs, false);
    return level + 1;
}

void LevelDecision::ShowNoNewLevels() {
    PopUpComingSoon->SetActive(true);
    peers_.rateUs->RateUsObject();
    Background->sprite = PopUpComingSoon->image->sprite;
}

void LevelDecision::RestoreSavedLevel() {
    BoardView& board = saved_.board;
    board.PasteOptionLettersUI();
    board.PastPics();
    board.PasteLevelNum();
    board.SetUserAnswerLetterNum();
    board.UpdUserAnswerLettersTxt();
    saved_.reveal.RevealBoosterUI();
    saved_.remove.RemoveBoosterUI();
    saved_.tutorials.input.TutorialInputLetter();
    saved_.tutorials.reveal.TutorialReveal();
    // A new deal has no such call, but a restored board may already hold a full answer, so it is
    // judged here, once the letters are drawn.
    saved_.answer.CheckTheAnswer();
    saved_.tutorials.removeBooster.TutorRemoveBooster();
    saved_.difficulty.HardLevelCheck();
}

}  // namespace lumika
