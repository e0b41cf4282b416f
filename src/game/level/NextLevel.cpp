/*
 * Takes the player from a won level back to the board and on to the next level, or to a popup when
 * the pack has no more. RaiseLevelAndShowNext is the whole path: it saves the raised level number,
 * brings the board's objects back, resets the saved board and the win screen's look, and then
 * decides whether a level is left. The steps pass nothing to one another and meet in the saved
 * prefs, so their order matters. Three of them are also registered as operations by name.
 */
#include "game/level/NextLevel.h"

#include "game/analytics/EventsAnalytics.h"
#include "game/board/Background.h"
#include "game/board/BoardView.h"
#include "game/board/Colors.h"
#include "game/level/LevelGeneration.h"
#include "game/levels/LevelsDic.h"
#include "game/winscreen/LevelDifficulty.h"
#include "game/winscreen/WinScreen.h"
#include "game/winscreen/WinScreenLogic.h"
#include "platform/Engine.h"
#include "state/BoardResets.h"
#include "state/CoinPayout.h"
#include "state/SavedKeys.h"

namespace lumika {

void NextLevel::Describe(UnitTable<NextLevel>& table) {
    table.Operation("NextLevelEnableDiableObjects", &NextLevel::NextLevelEnableDiableObjects)
        .Operation("NextLevelClearPreviousData", &NextLevel::NextLevelClearPreviousData)
        .Operation("CheckDoesNextLevelExist", &NextLevel::CheckDoesNextLevelExist)
        .Operation("CoomingSoonRateUs_Click", &NextLevel::CoomingSoonRateUs_Click);
}

// The pointers are null until this has run, and the other methods use them unchecked. ObjectWith
// also names the image part where later code needs it: the button's for its colour, the popup's
// for its sprite.
void NextLevel::Bind(SceneBinder& b) {
    Header_ = b.Object("Header_");
    AnswerBox = b.Object("AnswerBox");
    GridLettersLine1 = b.Object("GridLettersLine1");
    GridLettersLine2 = b.Object("GridLettersLine2");
    Buttons = b.Object("Buttons");
    WinButtonNoReward = b.ObjectWith("WinButtonNoReward", &GameObject::image, "image");
    WinButtonNoRewardCoinsImg = b.ImageOf("WinButtonNoRewardCoinsImg");
    WinButtonNoRewardTxt = b.TextOf("WinButtonNoRewardTxt");
    WinButtonNoRewardTxt2dLine = b.TextOf("WinButtonNoRewardTxt2dLine");
    WinButtonRewordTxt = b.TextOf("WinButtonRewordTxt");
    WinButtonRewardUIParticle = b.Object("WinButtonRewardUIParticle");
    PopUpComingSoon = b.ObjectWith("PopUpComingSoon", &GameObject::image, "image");
    Background = b.ImageOf("Background");
    TutorAnswerLetters = b.Series<keys::kAnswerSlots>("TutorAnswerLetter");
}

// The number is raised first because CheckDoesNextLevelExist reads it back from the prefs. The
// reset comes before that check, since the check may generate a level and a later reset would act
// on the new board.
void NextLevel::RaiseLevelAndShowNext() {
    keys::LevelNumberSaved.Set(prefs(), keys::LevelNumberSaved.Get(prefs()) + 1);
    ClearLevelBeingLeft(prefs());
    NextLevelEnableDiableObjects();
    NextLevelClearPreviousData();
    CheckDoesNextLevelExist();
}

void NextLevel::NextLevelEnableDiableObjects() {
    const WinScreen& w = winScreen_;
    for (GameObject* shown : {Header_, AnswerBox, GridLettersLine1, GridLettersLine2, Buttons}) {
        shown->SetActive(true);
    }
    for (GameObject* hidden :
         {w.WinScreenBackground, w.WinCarusel, w.WinPicsBox, w.WinButtonReward, WinButtonNoReward,
          w.WinButtonBoxAnim, w.WinAnswerLettersButtonsLayout}) {
        hidden->SetActive(false);
    }
    // All slots come back; drawing the next word hides the ones it does not need.
    for (int k = 0; k < keys::kAnswerSlots; ++k) {
        board_.ObjAnswerLetters[k]->SetActive(true);
        TutorAnswerLetters[k]->SetActive(true);
        w.WinAnswerLetters[k]->SetActive(true);
    }
    for (GameObject* coin : w.WinAnimCoins) {
        coin->SetActive(false);
    }
}

void NextLevel::NextLevelClearPreviousData() {
    const WinScreen& w = winScreen_;
    ResetBoardForNextLevel(prefs());
    // The animator flags count from 1 and the list from 0, so coin 0 clears
    // "WinButtonClickedCoin1".
    for (size_t i = 0; i < w.WinAnimCoins.size(); ++i) {
        w.WinAnimCoins[i]->animator->SetBool("WinButtonClickedCoin" + std::to_string(i + 1), false);
    }
    // Both win buttons and their texts return to white, so a tint or fade left from this win does
    // not show at the next one.
    WinButtonNoReward->image->color = kWhite;
    WinButtonNoRewardCoinsImg->color = kWhite;
    w.WinButtonReward->image->color = kWhite;
    WinButtonNoRewardTxt->color = kWhite;
    WinButtonNoRewardTxt2dLine->color = kWhite;
    WinButtonRewordTxt->color = kWhite;
    w.BlockButtonsWinScreen->SetActive(false);
    difficulty_.HardLevelSmall->SetActive(false);
    difficulty_.HardLevelBig->SetActive(false);
    w.WinSettingsHeader->SetActive(true);
    WinButtonRewardUIParticle->SetActive(true);
}

void NextLevel::CheckDoesNextLevelExist() {
    const int64_t levels = static_cast<int64_t>(peers_.levelsDic->LevelsList.Count());
    // Levels count from 1, so the last one is still played when the two numbers are equal: with 50
    // levels a saved 50 is generated and a saved 51 opens the popup.
    if (levels < keys::LevelNumberSaved.Get(prefs())) {
        ShowNoNewLevels();
        return;
    }
    Background->sprite = kNormalBackground;
    // While this flag is not true, LocalNotifications plans no reminders and gives no free
    // letters, so it goes down before the board's data is replaced.
    keys::LevelVariablesSet.Set(prefs(), false);
    generation_.LevelGenerateData();
    peers_.winScreenLogic->WinScreenClassicLevelReward();
    // The animators hear of the new level only after it has been generated.
    winScreen_.WinscreenBack->animator->SetBool("isNewLevelLoaded", true);
    winScreen_.BlockScreenAfterAnimationFull->animator->SetBool("isNewLevelLoaded", true);
}

void NextLevel::ShowNoNewLevels() {
    const WinScreen& w = winScreen_;
    Animator& panel = *w.WinscreenBack->animator;
    PopUpComingSoon->SetActive(true);
    // The popup's own picture becomes the background. CheckDoesNextLevelExist puts the normal one
    // back when it next finds a level to play.
    Background->sprite = PopUpComingSoon->image->sprite;
    keys::LevelVariablesSet.Set(prefs(), false);
    panel.SetBool("isNewLevelLoaded", false);
    panel.SetBool("isWinScreenCompleted", false);
    w.BlockScreenAfterAnimation->SetActive(false);
    w.WinCongratsImage->animator->SetBool("isWinScreenCompleted", false);
    // Only the image is switched off. The object is not deactivated here, as its animator has just
    // been given its flags.
    w.WinscreenBack->image->enabled = false;
    w.BlockScreenAfterAnimationFull->SetActive(false);
    // No rate-us here: the continue that moved on reports the arrival when it ends, as after
    // any level, and a second report would ask the question at level 20 twice.
    peers_.Report(&EventsAnalytics::Event_coming_soon_popup);
}

void NextLevel::CoomingSoonRateUs_Click() {
    // The tap is reported before the store link opens, since opening it can send the game to the
    // background.
    peers_.Report(&EventsAnalytics::Event_coming_soon_popup_rate_us_tap);
    engine().application().OpenURL(engine().settings().StoreAppLink());
}

}  // namespace lumika
