/*
 * Tracks whether a rewarded advert is ready, spaces out load retries and pays for watched adverts.
 * AdsReward reports loads and failures here, and a failure starts Reload, which asks it for
 * another advert. For a reward it calls RewardClosed and then RewardFinished, which starts PayOut
 * with the advert's ticket. PayOut counts the view and calls the shop's or the win screen's payout
 * function.
 */
#include "game/adverts/RewardedAdverts.h"

#include <limits>

#include "game/adverts/AdsReward.h"
#include "game/analytics/EventsAnalytics.h"
#include "game/sound/SoundsManager.h"
#include "platform/Engine.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

// The longest wait between two load retries, in seconds.
constexpr float kLongestRetry = 64;

// Counts of watched adverts that get a report of their own.
constexpr std::pair<int32_t, void (EventsAnalytics::*)()> kViewedMilestones[] = {
    {1, &EventsAnalytics::Event_ad_rewarded_viewed_1},
    {5, &EventsAnalytics::Event_ad_rewarded_viewed_5},
    {10, &EventsAnalytics::Event_ad_rewarded_viewed_10},
    {20, &EventsAnalytics::Event_ad_rewarded_viewed_20}};

}  // namespace

void RewardedAdverts::Describe(UnitTable<RewardedAdverts>& table) {
    table.Operation("RewardAdLoaded", &RewardedAdverts::RewardAdLoaded)
        .Operation("RewardAdLoadingFailed", &RewardedAdverts::RewardAdLoadingFailed)
        .Operation("RewardClosed", &RewardedAdverts::RewardClosed)
        .Operation("RewardFinished", &RewardedAdverts::RewardFinished)
        .Field("isRewardLoaded", &RewardedAdverts::isRewardLoaded)
        .Field("isRewardClosed", &RewardedAdverts::isRewardClosed)
        .Field("RewardTimeToNextLoading", &RewardedAdverts::RewardTimeToNextLoading);
}

void RewardedAdverts::RewardAdLoaded() {
    isRewardLoaded = true;
    peers_.Report(&EventsAnalytics::Event_ad_loaded_reward);
    // A successful load ends the run of failures, so the next one waits 2 s again.
    RewardTimeToNextLoading = 2;
}

void RewardedAdverts::RewardAdLoadingFailed() {
    // Zero would stay zero when doubled, and retries would follow with no wait.
    if (RewardTimeToNextLoading == 0) {
        RewardTimeToNextLoading = 2;
    }
    isRewardLoaded = false;
    peers_.Report(&EventsAnalytics::Event_ad_fail_reward);
    StartSequence(Reload());
}

// Waits 2, 4, 8, 16, 32 and then 64 s between failed loads.
Sequence RewardedAdverts::Reload() {
    co_await WaitSeconds(RewardTimeToNextLoading);
    peers_.ads->RequestRewardedAd();
    // The exact float comparison works because doubling from 2 gives powers of two, which a float
    // holds exactly, and these land on 64.
    if (RewardTimeToNextLoading != kLongestRetry) {
        RewardTimeToNextLoading *= 2;
    }
}

void RewardedAdverts::RewardClosed() {
    isRewardClosed = true;
}

void RewardedAdverts::RewardFinished() {
    RewardFinished(TicketNow(), false);
}

void RewardedAdverts::RewardFinished(const AdvertTicket& ticket, bool late) {
    if (!late) {
        isRewardLoaded = false;
    }
    StartSequence(PayOut(ticket));
}

AdvertTicket RewardedAdverts::TicketNow() const {
    return {keys::ad_rewarded_viewed_placement.Get(prefs()), keys::LevelNumberSaved.Get(prefs())};
}

// The ticket is taken by value because the sequence outlives the call: AdsReward may drop the
// record holding the original while this waits.
Sequence RewardedAdverts::PayOut(AdvertTicket ticket) {
    co_await WaitUntil([this] { return isRewardClosed; });
    CountViewed();
    // The shop counts its coins in and cools down; the win screen runs its reward sequence.
    if (ticket.placement == "Shop") {
        peers_.Play(&SoundsManager::Play_PlusCoinsNoDealy);
        if (payShop_) {
            payShop_();
        }
    } else if (payWinScreen_) {
        payWinScreen_(ticket.level);
    }
    // Lowered after paying, so the next payout waits for its own close.
    isRewardClosed = false;
}

void RewardedAdverts::CountViewed() {
    const int32_t viewed = keys::ad_rewarded_viewed.Get(prefs());
    // At the largest 32-bit value the count stays put instead of overflowing.
    const int32_t now = viewed == std::numeric_limits<int32_t>::max() ? viewed : viewed + 1;
    keys::ad_rewarded_viewed.Set(prefs(), now);
    peers_.Report(&EventsAnalytics::Event_ad_rewarded_viewed);
    for (const auto& [count, report] : kViewedMilestones) {
        // Equality sends a milestone as the count reaches it: the 5th view sends the general
        // report and the one for 5, the 6th just the general one.
        if (now == count) {
            peers_.Report(report);
        }
    }
}

}  // namespace lumika
