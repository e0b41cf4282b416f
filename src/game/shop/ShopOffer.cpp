#include "game/shop/ShopOffer.h"

#include <cstdio>

#include "game/adverts/AdsReward.h"
#include "game/adverts/ProblemPopups.h"
#include "game/adverts/RewardedAdverts.h"
#include "game/analytics/EventsAnalytics.h"
#include "game/sound/SoundsManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "state/CoinPayout.h"
#include "state/GameDates.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

constexpr const char* kCallToAction = "Смотреть сейчас";
// What "ShopRewordTimeBlockFinish" holds once a cool-down is over: 1 January 2000, 01:00.
constexpr CivilTime kNoBlock{2000, 1, 1, 1, 0, 0, 0};

// The minutes and seconds between the two clock times, wrapped into one day: the time left
// while it is under an hour, also across midnight.
std::pair<int, int> MinutesAndSeconds(int64_t finish, int64_t now) {
    const int64_t day = kTicksPerDay;
    const int64_t left = ((finish % day) - (now % day) + day) % day;
    const int64_t seconds = left / kTicksPerSecond;
    return {static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60)};
}

}  // namespace

void ShopOffer::Describe(UnitTable<ShopOffer>& table) {
    table.Operation("RewardBtnCkickShop", &ShopOffer::RewardBtnCkickShop)
        .Operation("ShopRewardBlock", &ShopOffer::ShopRewardBlock)
        .Field("ShopRewardTimerMin", &ShopOffer::ShopRewardTimerMin)
        .Field("ShopAddCoinsFromReword", &ShopOffer::ShopAddCoinsFromReword)
        .Field("ShopRewordTimeBlockFinish", &ShopOffer::ShopRewordTimeBlockFinish)
        .Field("ShopRewordTimeBlockFinishLeft", &ShopOffer::ShopRewordTimeBlockFinishLeft)
        .Field("RewardSquareCTA", &ShopOffer::RewardSquareCTA);
}

void ShopOffer::Bind(SceneBinder& binder) {
    ShopReawardSquareCTA = binder.ObjectWith("ShopReawardSquareCTA", &GameObject::text, "text");
    ShopRewardSquareButton = binder.Object("ShopRewardSquareButton");
    ShopRewardSquareInactive = binder.Object("ShopRewardSquareInactive");
    Plus50FreeCTA = binder.TextOf("Plus50FreeCTA");
    Plus50Inactive = binder.Object("Plus50Inactive");
    if (!(ShopRewardTimerMin > 0 && ShopRewardTimerMin < 60)) {
        binder.Problem("ShopRewardTimerMin", "must lie between 0 and 60 minutes");
    }
    if (ShopAddCoinsFromReword < 0) {
        binder.Problem("ShopAddCoinsFromReword", "must not be negative");
    }
}

void ShopOffer::Start() {
    RewardSquareCTA = kCallToAction;
    const float width = static_cast<float>(LetterCount(RewardSquareCTA)) * 32 - 16;
    ShopReawardSquareCTA->rectTransform().sizeDelta = {width, 72};
    ShopReawardSquareCTA->text->text = RewardSquareCTA;
    ShopRewardSquareButton->rectTransform().sizeDelta = {width + 40, 72};

    ShopRewordTimeBlockFinish = keys::ShopRewordTimeBlockFinish.Get(prefs());
    const auto finish = ParseShopDate(ShopRewordTimeBlockFinish);
    const bool over = !finish || *finish < engine().wallClock().LocalTicks();
    if (over && finish && keys::ShopRewordTimeBlockFinish.Exists(prefs())) {
        // Ran out while the game was closed: cleared as the timer clears it, or a clock set
        // back before the old end would lock the offer again at the next start.
        EndCoolDown();
    } else if (over) {
        // An unreadable block time counts as over: the offer must not stay locked for good.
        keys::Event_rewarded_ad_timer.Set(prefs(), false);
    } else {
        StartSequence(CoolDownTimer(++timerRuns_));
    }
}

bool ShopOffer::CoolingDown() const {
    return Plus50Inactive->ActiveSelf() || ShopRewardSquareInactive->ActiveSelf();
}

void ShopOffer::RewardBtnCkickShop() {
    if (CoolingDown()) {
        return;
    }
    keys::ad_rewarded_viewed_placement.Set(prefs(), "Shop");
    peers_.Report(&EventsAnalytics::Event_shop_popup_rewarded_ad_tap);
    peers_.Play(&SoundsManager::Play_OdinaryClick);
    // The dimmed background is up behind the shop already.
    if (engine().application().internetReachability == Reachability::None) {
        popups_.Open(ProblemPopups::Problem::NoInternet, false);
    } else if (adverts_.isRewardLoaded) {
        peers_.ads->ShowRewaededAd();
    } else {
        popups_.Open(ProblemPopups::Problem::NoAdvert, false);
    }
}

void ShopOffer::ShopRewardBlock() {
    const double minutes = ShopRewardTimerMin;
    const int64_t finish = engine().wallClock().LocalTicks() +
                           static_cast<int64_t>(minutes * static_cast<double>(kTicksPerMinute));
    keys::ShopRewordTimeBlockFinish.Set(prefs(), FormatShopDate(finish));
    StartSequence(CoolDownTimer(++timerRuns_));
}

// The coins are owed in the frame that saves the cool-down, so a quit during the count-up
// still pays them.
void ShopOffer::PayAdvertReward() {
    StartSequence(
        RewardClosedFromShop(CoinPayout::Owe(prefs(), {.amount = ShopAddCoinsFromReword,
                                                       .parts = 4,
                                                       .waitAfterPart = 0.1,
                                                       .payRemainder = true,
                                                       .waitAfterRemainder = std::nullopt})));
    ShopRewardBlock();
}

Sequence ShopOffer::RewardClosedFromShop(CoinPayout payout) {
    co_await CountUp(payout);
}

// One tick a second until the time left runs out or the clock passes the end, whichever comes
// first: time spent paused advances no tick but is caught by the clock.
Sequence ShopOffer::CoolDownTimer(uint64_t run) {
    ShopRewordTimeBlockFinish = prefs().GetString(keys::ShopRewordTimeBlockFinish.name);
    const auto finish = ParseShopDate(ShopRewordTimeBlockFinish);
    if (!finish) {
        Log::Line("ShopOffer: the block time \"" + ShopRewordTimeBlockFinish +
                  "\" cannot be read; the offer is free again");
        EndCoolDown();
        co_return;
    }
    const auto [minutes, seconds] = MinutesAndSeconds(*finish, engine().wallClock().LocalTicks());
    const int limit = minutes * 60 + seconds;
    ShowRemaining(*finish);
    for (int i = 1; i < limit && *finish >= engine().wallClock().LocalTicks(); ++i) {
        keys::Event_rewarded_ad_timer.Set(prefs(), true);
        co_await WaitSeconds(1);
        if (run != timerRuns_) {
            co_return;  // a newer cool-down took over
        }
        ShowRemaining(*finish);
    }
    EndCoolDown();
}

void ShopOffer::ShowRemaining(int64_t finish) {
    const auto [minutes, seconds] = MinutesAndSeconds(finish, engine().wallClock().LocalTicks());
    char text[32];
    std::snprintf(text, sizeof text, "   %02d:%02d   ", minutes, seconds);
    ShopRewordTimeBlockFinishLeft = text;
    Plus50Inactive->SetActive(true);
    ShopRewardSquareInactive->SetActive(true);
    Plus50FreeCTA->text = ShopRewordTimeBlockFinishLeft;
    ShopReawardSquareCTA->text->text = ShopRewordTimeBlockFinishLeft;
}

void ShopOffer::EndCoolDown() {
    keys::Event_rewarded_ad_timer.Set(prefs(), false);
    Plus50Inactive->SetActive(false);
    ShopRewardSquareInactive->SetActive(false);
    Plus50FreeCTA->text = kCallToAction;
    ShopReawardSquareCTA->text->text = kCallToAction;
    keys::ShopRewordTimeBlockFinish.Set(prefs(), FormatShopDate(TicksFromCivil(kNoBlock)));
}

}  // namespace lumika
