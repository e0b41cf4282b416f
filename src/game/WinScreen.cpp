// The win screen: opening it, the two continue buttons and their coin count-ups.
#include <algorithm>
#include <limits>

#include "analytics/EventsAnalytics.h"
#include "game/BoardKeys.h"
#include "game/LevelVariables.h"
#include "game/WinScreenLogic.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "ui/SoundsManager.h"

namespace lumika {

namespace {
// Width of an answer box for words of 3 to 8 letters (the board's and the win screen's).
constexpr float kAnswerBoxWidths[] = {536, 692, 864, 1028, 1184, 1340};

// Adds to the balance, stopping at the 32-bit limits instead of wrapping round. A balance that
// is not an integer counts as 0, as every reader sees it; what it held is logged before it goes.
void AddCoins(Prefs& prefs, int32_t add) {
    if (prefs.TypeOf("BalanceCoins") == Prefs::ValueType::Text) {
        Log::Line("Win screen: \"BalanceCoins\" holds the text \"" +
                  prefs.GetString("BalanceCoins") + "\", not a number; counting from 0");
    }
    // The sum is widened to 64 bits so that it cannot overflow before the clamp: 2147483600 + 100
    // gives 2147483700, which is saved as 2147483647.
    const int64_t sum = int64_t{prefs.GetInt("BalanceCoins")} + add;
    prefs.SetInt("BalanceCoins",
                 static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max())));
}
}  // namespace

// Shows the first `length` slots, hides the rest and fits the box around them. For 5 letters,
// slots 0 to 4 are on and the width is entry 5 - 3 = 2, which is 864. A length outside 3 to 8 has
// no width in the table, so the box keeps its size.
void LevelVariables::ShowAnswerSlots(const std::array<GameObject*, kAnswerSlots>& slots,
                                     GameObject& box, size_t length) {
    for (size_t k = 1; k <= kAnswerSlots; ++k) {
        slots[k - 1]->SetActive(k <= length);
    }
    if (length >= 3 && length <= 8) {
        box.rectTransform().sizeDelta = {kAnswerBoxWidths[length - 3], 256};
    }
}

// Opens the win screen both for a fresh win and for a restart on a level already won. The word and
// its letters come from the saved data, so this has to run before NextLevelClearPreviousData
// blanks the answer letters.
void LevelVariables::WinScreenActivate() {
    Prefs& store = prefs();
    WinSettingsHeader->image->raycastTarget = false;
    const std::string word = store.GetString("RightWord");
    WinRightWord->text = word;
    for (GameObject* coin : WinAnimCoins) {
        coin->SetActive(true);
    }
    WinscreenBack->image->enabled = true;
    WinCarusel->SetActive(true);
    WinPicsBox->SetActive(true);
    WinScreenBackground->SetActive(true);
    winScreenLogic->WinScreenButtonsManagerUI();
    ExpandedPicBox->SetActive(false);
    WinButtonBoxAnim->SetActive(true);
    WinAnswerLettersButtonsLayout->SetActive(true);
    // Letters are counted, not bytes, as one letter can take several bytes in UTF-8.
    const size_t length = LetterCount(word);
    if (length >= 3 && length <= 8) {
        ShowAnswerSlots(WinAnswerLetters, *WinAnswerGridPosition, length);
    }
    for (int k = 1; k <= kAnswerSlots; ++k) {
        WinTextAnswerLetters[k - 1]->text = store.GetString(AnswerLetterKey(k));
    }
    PlaySound(&SoundsManager::Play_WinScreenOpening);

    Animator& panel = *WinscreenBack->animator;
    if (store.GetString("IsLevelCompleted") != "false") {
        // Restarted on a won level: the panel comes back without the full entrance.
        panel.SetBool("WinScreenAppearAppOpen", true);
        return;
    }
    panel.SetBool("WinScreenAppear", true);
    panel.SetBool("WinScreenAppearRW", false);
    panel.SetBool("WinScreenAppearAppOpen", false);
    const int picture = engine().random().Range(1, 11);
    WinCongratsImage->image->sprite = "CongrSprite" + std::to_string(picture);
    // Saved at the end of a fresh win, so a restart takes the short path above.
    // NextLevelClearPreviousData sets it back to "false".
    store.SetString("IsLevelCompleted", "true");
}

// Returns true for the press that takes the lock and false while the lock is held. Taking it also
// turns off the event system and raises the button blocker, so a second tap cannot start a second
// payout.
bool LevelVariables::PressStartsBlocked() {
    if (isBlocked) {
        return false;
    }
    isBlocked = true;
    EventSystemObject->eventSystem->enabled = false;
    BlockButtonsWinScreen->SetActive(true);
    PlaySound(&SoundsManager::Play_OdinaryClick);
    return true;
}

void LevelVariables::YellowBtnWinScreenClick() {
    if (!PressStartsBlocked()) {
        return;
    }
    Animator& panel = *WinscreenBack->animator;
    panel.SetBool("WinScreenAppearAppOpen", false);
    panel.SetBool("WinScreenAppear", false);
    WinSettingsHeader->image->enabled = false;
    StartSequence(YellowContinueSequence());
    Report(&EventsAnalytics::Event_win_screen_continue_yellow_tap);
    // Hands the event system back through EnableEventSystem. The win buttons stay covered by
    // BlockButtonsWinScreen until the next-level reset takes it away.
    Invoke([this] { EnableEventSystem(); }, 0);
}

// Pays `amount` in five steps: four of amount / 4 and the rest, each followed by a wait.
Sequence LevelVariables::CountUpCoins(int32_t amount, double stepSeconds) {
    // Integer division drops the remainder, which the fifth step makes up: 25 coins are paid as 6,
    // 6, 6, 6 and 1. Below 4 coins the quarter is 0, and the last step pays the whole amount.
    const int32_t quarter = amount / 4;
    for (int step = 0; step < 5; ++step) {
        const int32_t add = step < 4 ? quarter : amount - 4 * quarter;
        AddCoins(prefs(), add);
        co_await WaitSeconds(stepSeconds);
    }
}

// Plays the coin effect, counts the coins in, then changes level behind the full-screen blocker.
// Its waits add up to 3.6 s on a hard level (0.5 + 1.2 + 5 x 0.18 + 0.5 + 0.5) and 2.9 s otherwise
// (0.2 + 1.2 + 5 x 0.1 + 0.5 + 0.5).
Sequence LevelVariables::YellowContinueSequence() {
    PlaySound(&SoundsManager::Play_CoinsAppeared_little);
    const std::string difficulty = prefs().GetString("EventLevelDifficulty");
    // Only these two exact texts count as hard; an empty or different value gets the normal pace.
    const bool hard = difficulty == "Hard" || difficulty == "SuperHard";
    WinScreenCoinsAttractorPoint->delayRate = 0.3f;
    WinScreenCoinsAttractorPoint->maxSpeed = hard ? 0.8f : 1.0f;
    (hard ? WinNoRewardCoinsEffect_TimeRate : WinNoRewardCoinsEffect4)->SetActive(true);
    co_await WaitSeconds(hard ? 0.5 : 0.2);

    BlockScreenAfterAnimationFull->SetActive(true);
    co_await WaitSeconds(1.2);

    co_await CountUpCoins(ClassicLevelPlusCoins, hard ? 0.18 : 0.1);

    WinScreenFlashEffect->SetActive(false);
    Animator& blocker = *BlockScreenAfterAnimationFull->animator;
    blocker.SetBool("isWinScreenCompleted", true);
    co_await WaitSeconds(0.5);

    // The coins are fully paid by now. This call may work out the next level's reward, so it must
    // not move ahead of the count-up.
    RaiseLevelAndShowNext();
    WinscreenBack->image->enabled = false;
    WinSettingsHeader->image->enabled = true;
    blocker.SetBool("isNewLevelLoaded", true);
    co_await WaitSeconds(0.5);

    BlockScreenAfterAnimation->SetActive(false);
    // Both flags go down before the blocker is switched off, ready for the next win.
    blocker.SetBool("isNewLevelLoaded", false);
    blocker.SetBool("isWinScreenCompleted", false);
    WinSettingsHeader->image->raycastTarget = true;
    BlockScreenAfterAnimationFull->SetActive(false);
    BlockButtonsWinScreen->SetActive(false);
    winScreenLogic->SparksTurnOff();
}

// Starts the white button's continue. Here the BlockButtonsWinScreen panel holds off further taps;
// isBlocked and the event system are left alone.
void LevelVariables::WhiteBtnWinScreenClick() {
    Report(&EventsAnalytics::Event_win_screen_continue_white_tap);
    BlockButtonsWinScreen->SetActive(true);
    PlaySound(&SoundsManager::Play_OdinaryClick);
    WinButtonReward->animator->SetBool("isWinTxtContinueClicked", true);
    StartSequence(WhiteContinueSequence());
}

// Sends the coins flying, pays them and then changes level. The level number rises after 2.6 s of
// waits (0.5 + 1.2 + 4 x 0.1 + 0.5), and the clean-up follows half a second later.
Sequence LevelVariables::WhiteContinueSequence() {
    co_await WaitSeconds(0.5);

    for (size_t i = 0; i < 5; ++i) {
        WinAnimCoins[i]->animator->SetBool("WinButtonClickedCoin" + std::to_string(i + 1), true);
    }
    PlaySound(&SoundsManager::Play_PlusCoins);
    BlockScreenAfterAnimationFull->SetActive(true);
    co_await WaitSeconds(1.2);

    // Four steps with a wait each; the remainder step is followed at once by the end look.
    const int32_t amount = ClassicLevelPlusCoins;
    // Same split as in CountUpCoins: 25 coins give four steps of 6 and a last one of 1.
    const int32_t quarter = amount / 4;
    for (int step = 0; step < 4; ++step) {
        AddCoins(prefs(), quarter);
        co_await WaitSeconds(0.1);
    }
    // The balance is complete before the closing animation starts.
    AddCoins(prefs(), amount - 4 * quarter);
    Animator& panel = *WinscreenBack->animator;
    Animator& blocker = *BlockScreenAfterAnimationFull->animator;
    panel.SetBool("isWinScreenCompleted", true);
    WinCongratsImage->animator->SetBool("isWinScreenCompleted", true);
    blocker.SetBool("isWinScreenCompleted", true);
    co_await WaitSeconds(0.5);

    RaiseLevelAndShowNext();
    co_await WaitSeconds(0.5);

    // CheckDoesNextLevelExist raised this flag if there was a next level. It stays up for the half
    // second above, then the win screen's flags are lowered and its panel and blocker are hidden.
    panel.SetBool("isNewLevelLoaded", false);
    panel.SetBool("isWinScreenCompleted", false);
    BlockScreenAfterAnimation->SetActive(false);
    WinCongratsImage->animator->SetBool("isWinScreenCompleted", false);
    WinscreenBack->image->enabled = false;
    blocker.SetBool("isNewLevelLoaded", false);
    blocker.SetBool("isWinScreenCompleted", false);
    BlockScreenAfterAnimationFull->SetActive(false);
}

// The order matters. The number is raised first because CheckDoesNextLevelExist compares it with
// the level count, and objects and saved data are reset before that call generates the new level.
void LevelVariables::RaiseLevelAndShowNext() {
    prefs().SetInt("LevelNumberSaved", prefs().GetInt("LevelNumberSaved") + 1);
    NextLevelEnableDiableObjects();
    NextLevelClearPreviousData();
    CheckDoesNextLevelExist();
}

}  // namespace lumika
