/*
 * Handles the win screen's advert button and the reward that comes back later. The press only
 * shows the advert or a problem popup; no coins are paid there. When the reward is reported,
 * RewardWatchedOnLevel either lets the level choose the full reward as its payout, followed by the
 * sequence that leads to the next level, or has TopUp add what is missing to a payout already
 * chosen. WinScreen holds the shared state: whether the level may still choose, and what each
 * level was paid.
 */
#include "game/winscreen/WinScreenReward.h"

#include "game/adverts/AdsReward.h"
#include "game/adverts/ProblemPopups.h"
#include "game/adverts/RewardedAdverts.h"
#include "game/analytics/EventsAnalytics.h"
#include "game/board/DynamicGrid.h"
#include "game/rateus/RateUsManager.h"
#include "game/sound/SoundsManager.h"
#include "game/winscreen/LevelAdvance.h"
#include "game/winscreen/LevelDifficulty.h"
#include "game/winscreen/PressGuard.h"
#include "game/winscreen/WinScreen.h"
#include "game/winscreen/WinScreenLogic.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/SavedKeys.h"

namespace lumika {

void WinScreenReward::Describe(UnitTable<WinScreenReward>& table) {
    table.Operation("RewardBtnCkickWinScreen", &WinScreenReward::RewardBtnCkickWinScreen)
        .Operation("RewardClosedUpdUI", &WinScreenReward::RewardClosedUpdUI);
}

void WinScreenReward::Bind(SceneBinder& binder) {
    WinRewardCoinsEffect_TimeRate = binder.Object("WinRewardCoinsEffect_TimeRate");
    WinButtonRewardUIParticle = binder.Object("WinButtonRewardUIParticle");
}

void WinScreenReward::RewardBtnCkickWinScreen() {
    if (!press_.TryStartPress()) {
        return;
    }
    winScreen_.BlockButtonsWinScreen->SetActive(true);
    keys::ad_rewarded_viewed_placement.Set(prefs(), "Winscreen");
    peers_.Report(&EventsAnalytics::Event_win_screen_plus_x_coins_tap);
    peers_.Play(&SoundsManager::Play_OdinaryClick);
    // Asked before the loaded advert, so a player who is offline gets the no-internet popup even
    // if an advert is ready.
    if (engine().application().internetReachability == Reachability::None) {
        ShowProblem(true);
    } else if (adverts_.isRewardLoaded) {
        peers_.ads->ShowRewaededAd();
        // The blocker comes off as soon as the advert has been requested, so the buttons are free
        // if no reward follows. RewardClosedUpdUI puts it back when one does.
        winScreen_.BlockButtonsWinScreen->SetActive(false);
    } else {
        ShowProblem(false);
    }
    // Reached from all three branches, because TryStartPress has switched input off for each of
    // them.
    press_.ReleaseAtNextPass();
}

void WinScreenReward::ShowProblem(bool offline) {
    popups_.QuietWinScreenEffects();
    WinButtonRewardUIParticle->SetActive(false);
    // Takes back the blocker set by the press, so the player can still choose a button after the
    // popup.
    winScreen_.BlockButtonsWinScreen->SetActive(false);
    popups_.Open(offline ? ProblemPopups::Problem::NoInternet : ProblemPopups::Problem::NoAdvert,
                 true);
}

// The level is the one the advert was watched on, which may be behind the current one. An advert
// from level 14 reported on level 15 goes to TopUp(14) and leaves the payout of level 15 open.
void WinScreenReward::RewardWatchedOnLevel(int32_t level) {
    if (level == keys::LevelNumberSaved.Get(prefs()) && winScreen_.LevelCanChoosePayout()) {
        RewardClosedUpdUI();
    } else {
        TopUp(level);
    }
}

void WinScreenReward::RewardClosedUpdUI() {
    // Checked here as well, because this method is also registered as an operation and can be
    // reached without RewardWatchedOnLevel.
    if (!winScreen_.LevelCanChoosePayout()) {
        TopUp(keys::LevelNumberSaved.Get(prefs()));
        return;
    }
    // Six parts: 36 coins make parts of 6 and 60 make parts of 10, while 20 make parts of 3 and a
    // remainder of 2. The amount is also passed as rewardWorth, so a later TopUp for this level
    // finds nothing to add.
    const CoinPayout payout =
        winScreen_.ChoosePayout({.amount = difficulty_.ClussicLevelAndRewardPlusCoins,
                                 .parts = 6,
                                 .waitAfterPart = 0.2,
                                 .payRemainder = true,
                                 .waitAfterRemainder = 0.1},
                                difficulty_.ClussicLevelAndRewardPlusCoins);
    winScreen_.BlockScreenAfterAnimationFull->SetActive(true);
    winScreen_.BlockButtonsWinScreen->SetActive(true);
    winScreen_.WinSettingsHeader->image->enabled = false;
    winScreen_.WinscreenBack->animator->SetBool("WinScreenAppearRW", true);
    StartSequence(RewardBtnWinScreenClickSequence(payout));
}

// The level was paid its base coins, or this reward, already; a late reward makes up the rest,
// even when later levels have chosen since.
void WinScreenReward::TopUp(int32_t level) {
    WinScreen::ChosenPayout* chosen = winScreen_.chosen(level);
    // The records live only in memory, so a level that chose before the game was restarted has
    // none.
    if (chosen == nullptr) {
        Log::Line("WinScreenReward: an advert watched on level " + std::to_string(level) +
                  " reported its reward, and that level chose no payout in this run; nothing "
                  "to add");
        return;
    }
    // After a plain continue this is 20 - 4 = 16 on a normal level, 36 - 12 = 24 on a hard one and
    // 60 - 20 = 40 on a very hard one.
    const int32_t more = chosen->rewardWorth - chosen->paid;
    if (more <= 0) {
        return;
    }
    // Raised before the coins start to run, so a second report for the same level gets a
    // difference of 0 and returns above.
    chosen->paid = chosen->rewardWorth;
    peers_.Play(&SoundsManager::Play_CoinsAppeared_little);
    // Only coins are added here. The level number is not touched, since the payout chosen earlier
    // already leads on to the next level.
    StartSequence(CountUp(CoinPayout::Owe(prefs(), {.amount = more,
                                                    .parts = 4,
                                                    .waitAfterPart = 0.1,
                                                    .payRemainder = true,
                                                    .waitAfterRemainder = std::nullopt})));
}

Sequence WinScreenReward::RewardBtnWinScreenClickSequence(CoinPayout payout) {
    WinScreen& w = winScreen_;
    w.WinScreenCoinsAttractorPoint->delayRate = 0.3f;
    w.WinScreenCoinsAttractorPoint->maxSpeed = 1.0f;
    WinRewardCoinsEffect_TimeRate->SetActive(true);
    peers_.Play(&SoundsManager::Play_CoinsAppeared_little);
    co_await WaitSeconds(1.4999999f);  // the 32-bit float just below 1.5

    co_await CountUp(payout);

    Animator& panel = *w.WinscreenBack->animator;
    Animator& blocker = *w.BlockScreenAfterAnimationFull->animator;
    w.WinScreenFlashEffect->SetActive(false);
    panel.SetBool("isWinScreenCompleted", true);
    w.WinCongratsImage->animator->SetBool("isWinScreenCompleted", true);
    blocker.SetBool("isWinScreenCompleted", true);
    co_await WaitSeconds(0.5);

    // Comes after the count-up and the closing flags, so the old level's coins are finished before
    // the level number changes.
    nextLevel_.RaiseLevelAndShowNext();
    w.WinscreenBack->image->enabled = false;
    w.WinSettingsHeader->image->enabled = true;
    blocker.SetBool("isNewLevelLoaded", true);
    co_await WaitSeconds(0.5);

    panel.SetBool("isNewLevelLoaded", false);
    panel.SetBool("isWinScreenCompleted", false);
    w.BlockScreenAfterAnimation->SetActive(false);
    w.WinCongratsImage->animator->SetBool("isWinScreenCompleted", false);
    blocker.SetBool("isNewLevelLoaded", false);
    blocker.SetBool("isWinScreenCompleted", false);
    w.BlockScreenAfterAnimationFull->SetActive(false);
    peers_.rateUs->RateUsObject();
    // Any of the three may have brought the panel in: the first win, a restart on a won level, or
    // this reward. All are cleared, so the next win can start its entrance from false.
    for (const char* flag : {"WinScreenAppearRW", "WinScreenAppearAppOpen", "WinScreenAppear"}) {
        panel.SetBool(flag, false);
    }
    w.WinSettingsHeader->image->raycastTarget = true;
    // As after the yellow button: the next level's win screen must not keep this level's glow.
    peers_.grid->ResizeCells();
    peers_.winScreenLogic->SparksTurnOff();
    // The button blocker comes off last, when the flags, the grid and the sparks are ready for the
    // next level.
    w.BlockButtonsWinScreen->SetActive(false);
}

}  // namespace lumika
