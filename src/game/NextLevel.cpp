// Leaving a won level: back to the board, the next-level reset, and the next level or the end.
#include "analytics/EventsAnalytics.h"
#include "game/BoardKeys.h"
#include "game/LevelVariables.h"
#include "game/LevelsDic.h"
#include "game/WinScreenLogic.h"
#include "platform/Engine.h"
#include "ui/SoundsManager.h"

namespace lumika {

// Swaps the win screen's objects for the board's. RaiseLevelAndShowNext runs it before the next
// word is drawn; afterwards it would bring back slots that the drawing had hidden.
void LevelVariables::NextLevelEnableDiableObjects() {
    for (GameObject* shown :
         {Header_, AnswerBoxObject, GridLettersLine1, GridLettersLine2, Buttons}) {
        shown->SetActive(true);
    }
    for (GameObject* hidden :
         {WinScreenBackground, WinCarusel, WinPicsBox, WinButtonReward, WinButtonNoReward,
          WinButtonBoxAnim, WinAnswerLettersButtonsLayout}) {
        hidden->SetActive(false);
    }
    // All slots come back; drawing the next word hides the ones it does not need.
    for (int k = 0; k < kAnswerSlots; ++k) {
        ObjAnswerLetters[k]->SetActive(true);
        WinAnswerLetters[k]->SetActive(true);
    }
    for (GameObject* coin : WinAnimCoins) {
        coin->SetActive(false);
    }
}

// Puts the saved board and the win screen's looks back to their starting state. It must run before
// the next level is generated, since it blanks the saved answer and marks the options active
// again.
void LevelVariables::NextLevelClearPreviousData() {
    Prefs& store = prefs();
    for (int k = 1; k <= kAnswerSlots; ++k) {
        store.SetString(AnswerLetterKey(k), "");
        store.SetString(AnswerPositionKey(k), "");
        store.SetString(AnswerColorKey(k), "white");
    }
    store.SetString("UserFullAnswer", "");
    store.SetString("IsLevelCompleted", "false");
    for (int n = 1; n <= kOptionSlots; ++n) {
        store.SetString(OptionStateKey(n), "active");
    }
    store.SetString("IsRemoveBoosterUsed", "false");

    // Coin names count from 1 while the array counts from 0: WinAnimCoins[0] owns
    // "WinButtonClickedCoin1". WhiteContinueSequence raises these flags, and they have to drop
    // before the next win can trigger them again.
    for (size_t i = 0; i < WinAnimCoins.size(); ++i) {
        WinAnimCoins[i]->animator->SetBool("WinButtonClickedCoin" + std::to_string(i + 1), false);
    }
    constexpr Color kOpaqueWhite{1, 1, 1, 1};
    WinButtonNoReward->image->color = kOpaqueWhite;
    WinButtonNoRewardCoinsImg->color = kOpaqueWhite;
    WinButtonReward->image->color = kOpaqueWhite;
    WinButtonNoRewardTxt->color = kOpaqueWhite;
    WinButtonNoRewardTxt2dLine->color = kOpaqueWhite;
    WinButtonRewordTxt->color = kOpaqueWhite;

    store.SetString("level_start", "false");
    BlockButtonsWinScreen->SetActive(false);
    HardLevelSmall->SetActive(false);
    HardLevelBig->SetActive(false);
    WinSettingsHeader->SetActive(true);
    WinButtonRewardUIParticle->SetActive(true);
    for (int i = 1; i <= 4; ++i) {
        store.SetString("Revealed" + std::to_string(i) + "Letter", "false");
    }
}

// Expects "LevelNumberSaved" to be raised already. With 100 levels, a saved 100 still plays, while
// 101 opens the popup.
void LevelVariables::CheckDoesNextLevelExist() {
    Prefs& store = prefs();
    Animator& panel = *WinscreenBack->animator;
    Animator& blocker = *BlockScreenAfterAnimationFull->animator;
    if (static_cast<int64_t>(levelsDic->LevelsList.Count()) < store.GetInt("LevelNumberSaved")) {
        PopUpComingSoon->SetActive(true);
        // The popup's own picture becomes the background.
        Background->sprite = PopUpComingSoon->image->sprite;
        store.SetString("LevelVariablesSet", "false");
        // The win screen is closed down right here, because no new level follows to take its
        // place.
        panel.SetBool("isNewLevelLoaded", false);
        panel.SetBool("isWinScreenCompleted", false);
        BlockScreenAfterAnimation->SetActive(false);
        WinCongratsImage->animator->SetBool("isWinScreenCompleted", false);
        WinscreenBack->image->enabled = false;
        BlockScreenAfterAnimationFull->SetActive(false);
        Report(&EventsAnalytics::Event_coming_soon_popup);
        return;
    }
    Background->sprite = "backgroundpurple";
    store.SetString("LevelVariablesSet", "false");
    LevelGenerateData();
    winScreenLogic->WinScreenClassicLevelReward();
    // Both animators learn that the new level is ready. The continue sequence that led here lowers
    // the blocker's flag again after half a second.
    panel.SetBool("isNewLevelLoaded", true);
    blocker.SetBool("isNewLevelLoaded", true);
}

void LevelVariables::CoomingSoonRateUs_Click() {
    Report(&EventsAnalytics::Event_coming_soon_popup_rate_us_tap);
    engine().application().OpenURL("market://details?id=" + engine().settings().storeIdentifier);
}

}  // namespace lumika
