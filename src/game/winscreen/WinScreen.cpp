/*
 * Opens the win screen and carries out its two continue buttons. WinScreenActivate fills the panel
 * from the saved keys and marks the level completed. A continue press books the payout through
 * ChoosePayout first, and only then starts a sequence that counts the coins up, asks nextLevel_
 * for the next level and resets the animator flags. The mark set by ChoosePayout makes
 * LevelCanChoosePayout refuse a second choice, and chosen_ remembers the sum so that a late advert
 * reward can add the difference.
 */
#include "game/winscreen/WinScreen.h"

#include <algorithm>
#include <cmath>

#include "game/analytics/EventsAnalytics.h"
#include "game/board/DynamicGrid.h"
#include "game/rateus/RateUsManager.h"
#include "game/sound/SoundsManager.h"
#include "game/winscreen/LevelAdvance.h"
#include "game/winscreen/LevelDifficulty.h"
#include "game/winscreen/PressGuard.h"
#include "game/winscreen/WinScreenLogic.h"
#include "platform/Engine.h"
#include "platform/Utf8.h"
#include "state/SavedKeys.h"

namespace lumika {

void WinScreen::Describe(UnitTable<WinScreen>& table) {
    table.Operation("RotateWinscreenCarusel", &WinScreen::RotateWinscreenCarusel)
        .Operation("WinScreenActivate", &WinScreen::WinScreenActivate)
        .Operation("YellowBtnWinScreenClick", &WinScreen::YellowBtnWinScreenClick)
        .Operation("WhiteBtnWinScreenClick", &WinScreen::WhiteBtnWinScreenClick);
}

void WinScreen::Bind(SceneBinder& b) {
    const auto image = [&b](std::string_view name) {
        return b.ObjectWith(name, &GameObject::image, "image");
    };
    const auto animated = [&b](std::string_view name) {
        return b.ObjectWith(name, &GameObject::animator, "animator");
    };
    WinscreenBack = image("WinscreenBack");
    b.AnimatorOf("WinscreenBack");
    WinScreenBackground = b.Object("WinScreenBackground");
    WinCarusel = b.Object("WinCarusel");
    WinCaruselImg = b.Object("WinCaruselImg");
    WinPicsBox = b.Object("WinPicsBox");
    WinButtonBoxAnim = b.Object("WinButtonBoxAnim");
    WinAnswerLettersButtonsLayout = b.Object("WinAnswerLettersButtonsLayout");
    WinRightWord = b.TextOf("WinRightWord");
    WinAnswerLetters = b.Series<keys::kAnswerSlots>("WinAnswerLetter");
    WinTextAnswerLetters = b.TextSeries<keys::kAnswerSlots>("WinTextAnswerLetter");
    WinAnswerGridPosition = b.Object("WinAnswerGridPosition");
    WinCongratsImage = image("WinCongratsImage");
    b.AnimatorOf("WinCongratsImage");
    for (size_t i = 0; i < WinAnimCoins.size(); ++i) {
        WinAnimCoins[i] = animated("WinAnimCoin" + std::to_string(i + 1));
    }
    WinScreenCoinsAttractorPoint = b.AttractorOf("WinScreenCoinsAttractorPoint");
    WinNoRewardCoinsEffect_TimeRate = b.Object("WinNoRewardCoinsEffect_TimeRate");
    WinNoRewardCoinsEffect4 = b.Object("WinNoRewardCoinsEffect4");
    WinScreenFlashEffect = b.Object("WinScreenFlashEffect");
    BlockButtonsWinScreen = b.Object("BlockButtonsWinScreen");
    BlockScreenAfterAnimationFull = animated("BlockScreenAfterAnimationFull");
    BlockScreenAfterAnimation = b.Object("BlockScreenAfterAnimation");
    WinButtonReward = image("WinButtonReward");
    b.AnimatorOf("WinButtonReward");
    WinSettingsHeader = image("WinSettingsHeader");
    ExpandedPicBox = b.Object("ExpandedPicBox");
}

// Scaling by the frame time keeps the speed the same at any frame rate: a frame of 0.02 seconds
// turns the wheel by -0.6 degrees. fmod keeps the sign of the angle, so from 0 it runs down
// towards -360 and starts again near 0 instead of growing without end.
void WinScreen::RotateWinscreenCarusel() {
    float& angle = WinCaruselImg->rectTransform().rotationZ;
    angle =
        std::fmod(angle + static_cast<float>(engine().frameClock().DeltaTime()) * -30.0f, 360.0f);
}

void WinScreen::WinScreenActivate() {
    Prefs& store = prefs();
    WinSettingsHeader->image->raycastTarget = false;
    const std::string word = keys::RightWord.Get(store);
    WinRightWord->text = word;
    for (GameObject* coin : WinAnimCoins) {
        coin->SetActive(true);
    }
    WinscreenBack->image->enabled = true;
    WinCarusel->SetActive(true);
    WinPicsBox->SetActive(true);
    WinScreenBackground->SetActive(true);
    peers_.winScreenLogic->WinScreenButtonsManagerUI();
    ExpandedPicBox->SetActive(false);
    WinButtonBoxAnim->SetActive(true);
    WinAnswerLettersButtonsLayout->SetActive(true);
    // Counted in letters, because a Cyrillic letter takes two bytes in UTF-8: size() would give 10
    // for a word of five letters.
    const size_t length = LetterCount(word);
    // For a word shorter than 3 or longer than 8 letters the answer boxes stay as they were.
    if (length >= 3 && length <= 8) {
        ShowAnswerSlots(WinAnswerLetters, *WinAnswerGridPosition, length);
    }
    // The saved letters are numbered from 1, the text array from 0.
    for (int k = 1; k <= keys::kAnswerSlots; ++k) {
        WinTextAnswerLetters[k - 1]->text = keys::AnswerLetter(k).Get(store);
    }
    peers_.Play(&SoundsManager::Play_WinScreenOpening);

    Animator& panel = *WinscreenBack->animator;
    if (!keys::IsLevelCompleted.IsFalse(store)) {
        // Restarted on a won level: the panel comes back without the full entrance.
        panel.SetBool("WinScreenAppearAppOpen", true);
        return;
    }
    // The first opening after a win sets all three entrance flags, so that one left over from an
    // earlier advert or restart cannot pick the wrong entrance.
    panel.SetBool("WinScreenAppear", true);
    panel.SetBool("WinScreenAppearRW", false);
    panel.SetBool("WinScreenAppearAppOpen", false);
    const int picture = engine().random().Range(1, 11);
    WinCongratsImage->image->sprite = "CongrSprite" + std::to_string(picture);
    // Set only after the check above, which has to see the old value. From here on IsOpen is true
    // for as long as the background is active.
    keys::IsLevelCompleted.Set(store, true);
}

bool WinScreen::IsOpen() const {
    return WinScreenBackground->ActiveSelf() && keys::IsLevelCompleted.IsTrue(prefs());
}

bool WinScreen::LevelCanChoosePayout() const {
    return !LevelIsBeingLeft(prefs(), keys::LevelNumberSaved.Get(prefs()));
}

// Does not check whether the level may still choose, so callers ask LevelCanChoosePayout first.
// The mark, the debt and the record are made in one call with no wait between them. After a
// continue on a hard level the record holds 12 paid and 36 rewardWorth, which leaves 24 for
// WinScreenReward::TopUp.
CoinPayout WinScreen::ChoosePayout(CountUpPlan plan, int32_t rewardWorth) {
    const int32_t level = keys::LevelNumberSaved.Get(prefs());
    MarkLevelBeingLeft(prefs(), level);
    CoinPayout payout = CoinPayout::Owe(prefs(), plan);
    chosen_.push_back({.level = level, .paid = payout.Total(), .rewardWorth = rewardWorth});
    return payout;
}

// The pointer goes into chosen_, and the next ChoosePayout may move the vector's elements, so use
// it at once and do not keep it across a wait.
WinScreen::ChosenPayout* WinScreen::chosen(int32_t level) {
    const auto it = std::find_if(chosen_.begin(), chosen_.end(),
                                 [level](const ChosenPayout& c) { return c.level == level; });
    return it != chosen_.end() ? &*it : nullptr;
}

// The amounts set by HardLevelCheck all divide by four: 4, 12 and 20 coins make parts of 1, 3 and
// 5 with nothing left over. The remainder step covers amounts that do not divide.
CountUpPlan WinScreen::ContinuePlan(double waitAfterPart,
                                    std::optional<double> waitAfterRest) const {
    return {.amount = difficulty_.ClassicLevelPlusCoins,
            .parts = 4,
            .waitAfterPart = waitAfterPart,
            .payRemainder = true,
            .waitAfterRemainder = waitAfterRest};
}

void WinScreen::YellowBtnWinScreenClick() {
    // The order matters: TryStartPress switches input off when it succeeds, so it is asked only
    // once the level is known to be free to choose. The other way round, a refused press would
    // return with input still off.
    if (!LevelCanChoosePayout() || !press_.TryStartPress()) {
        return;
    }
    BlockButtonsWinScreen->SetActive(true);
    peers_.Play(&SoundsManager::Play_OdinaryClick);
    Animator& panel = *WinscreenBack->animator;
    panel.SetBool("WinScreenAppearAppOpen", false);
    panel.SetBool("WinScreenAppear", false);
    WinSettingsHeader->image->enabled = false;
    // Reads the name HardLevelCheck saved. Hard and very hard levels share the slower step, and
    // the flag also picks the coin effect in the sequence.
    const std::string difficulty = keys::EventLevelDifficulty.Get(prefs());
    const bool hard = difficulty == "Hard" || difficulty == "SuperHard";
    const double step = hard ? 0.18 : 0.1;
    // ChoosePayout runs while the arguments are being built, so the coins are saved as owed before
    // the first step of the animation.
    StartSequence(YellowContinueSequence(
        ChoosePayout(ContinuePlan(step, step), difficulty_.ClussicLevelAndRewardPlusCoins), hard));
    peers_.Report(&EventsAnalytics::Event_win_screen_continue_yellow_tap);
    // Input returns long before the sequence ends. Until then BlockButtonsWinScreen stays active,
    // and the level's mark turns away another call.
    press_.ReleaseAtNextPass();
}

// The payout is taken by value because the sequence outlives the click handler: a reference to the
// handler's temporary would dangle after the first wait.
Sequence WinScreen::YellowContinueSequence(CoinPayout payout, bool hard) {
    peers_.Play(&SoundsManager::Play_CoinsAppeared_little);
    WinScreenCoinsAttractorPoint->delayRate = 0.3f;
    WinScreenCoinsAttractorPoint->maxSpeed = hard ? 0.8f : 1.0f;
    (hard ? WinNoRewardCoinsEffect_TimeRate : WinNoRewardCoinsEffect4)->SetActive(true);
    co_await WaitSeconds(hard ? 0.5 : 0.2);

    BlockScreenAfterAnimationFull->SetActive(true);
    co_await WaitSeconds(1.2);

    // The sequence goes on only when the count-up has finished, so the level number does not move
    // while coins are still being added.
    co_await CountUp(payout);

    WinScreenFlashEffect->SetActive(false);
    Animator& blocker = *BlockScreenAfterAnimationFull->animator;
    blocker.SetBool("isWinScreenCompleted", true);
    co_await WaitSeconds(0.5);

    nextLevel_.RaiseLevelAndShowNext();
    WinscreenBack->image->enabled = false;
    WinSettingsHeader->image->enabled = true;
    blocker.SetBool("isNewLevelLoaded", true);
    co_await WaitSeconds(0.5);

    BlockScreenAfterAnimation->SetActive(false);
    // Both flags were set to true on the way here. Left that way, the next win would find the
    // blocker's animator already at its end state.
    blocker.SetBool("isNewLevelLoaded", false);
    blocker.SetBool("isWinScreenCompleted", false);
    WinSettingsHeader->image->raycastTarget = true;
    BlockScreenAfterAnimationFull->SetActive(false);
    // Comes off only now that the next level is up, so the continue buttons stay covered through
    // the whole change.
    BlockButtonsWinScreen->SetActive(false);
    peers_.rateUs->RateUsObject();
    peers_.grid->ResizeCells();
    peers_.winScreenLogic->SparksTurnOff();
}

void WinScreen::WhiteBtnWinScreenClick() {
    // The blocker stops a second tap; a second call finds the level chosen already.
    if (!LevelCanChoosePayout()) {
        return;
    }
    peers_.Report(&EventsAnalytics::Event_win_screen_continue_white_tap);
    BlockButtonsWinScreen->SetActive(true);
    peers_.Play(&SoundsManager::Play_OdinaryClick);
    WinButtonReward->animator->SetBool("isWinTxtContinueClicked", true);
    // The remainder step is followed at once by the end look.
    StartSequence(WhiteContinueSequence(
        ChoosePayout(ContinuePlan(0.1, std::nullopt), difficulty_.ClussicLevelAndRewardPlusCoins)));
}

Sequence WinScreen::WhiteContinueSequence(CoinPayout payout) {
    co_await WaitSeconds(0.5);

    // Only the first five of the eleven coins get a flag, and the flag names count from 1: element
    // 0 gets "WinButtonClickedCoin1".
    for (size_t i = 0; i < 5; ++i) {
        WinAnimCoins[i]->animator->SetBool("WinButtonClickedCoin" + std::to_string(i + 1), true);
    }
    peers_.Play(&SoundsManager::Play_PlusCoins);
    BlockScreenAfterAnimationFull->SetActive(true);
    co_await WaitSeconds(1.2);

    co_await CountUp(payout);
    Animator& panel = *WinscreenBack->animator;
    Animator& blocker = *BlockScreenAfterAnimationFull->animator;
    // The panel, the picture and the blocker get their closing flag in the same step, and half a
    // second passes before the level changes.
    panel.SetBool("isWinScreenCompleted", true);
    WinCongratsImage->animator->SetBool("isWinScreenCompleted", true);
    blocker.SetBool("isWinScreenCompleted", true);
    co_await WaitSeconds(0.5);

    nextLevel_.RaiseLevelAndShowNext();
    co_await WaitSeconds(0.5);

    panel.SetBool("isNewLevelLoaded", false);
    panel.SetBool("isWinScreenCompleted", false);
    BlockScreenAfterAnimation->SetActive(false);
    WinCongratsImage->animator->SetBool("isWinScreenCompleted", false);
    WinscreenBack->image->enabled = false;
    blocker.SetBool("isNewLevelLoaded", false);
    blocker.SetBool("isWinScreenCompleted", false);
    BlockScreenAfterAnimationFull->SetActive(false);
    peers_.rateUs->RateUsObject();
    // As after the yellow button: the next level's win screen must not keep this level's glow.
    peers_.grid->ResizeCells();
}

}  // namespace lumika
