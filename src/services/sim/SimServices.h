#pragma once

#include <memory>

#include "platform/Engine.h"
#include "services/sim/OutcomeListener.h"
#include "services/sim/SimNotifications.h"
#include "services/sim/SimParamAnalytics.h"
#include "services/sim/SimRewardedAds.h"
#include "services/sim/SimShareSheet.h"
#include "services/sim/SimStoreReview.h"

namespace lumika {

// How the simulated analytics service answers its dependency check. Auto: Available, at the
// end of the frame that asked. Manual: when the host says (the driver's `analytics ready|fail`).
enum class AnalyticsMode { Auto, Manual };

// The simulated outside services: what the headless game, the tests and (where it has no real
// ones yet) the desktop run on. Analytics go to the outbox (effects, and `analytics.jsonl` in
// the save folder); opened links become "url" effects; notifications wait in a list of their
// own (SimNotifications); the store review waits for the end of a frame or the host
// (SimStoreReview).
class SimServices {
public:
    explicit SimServices(AnalyticsMode mode = AnalyticsMode::Auto, AdsMode ads = AdsMode::Auto,
                         NotificationsMode notifications = NotificationsMode::Auto);

    // The off-screen capture the engine is given (a host's renderer); none: captures fail.
    void UseCapture(std::shared_ptr<OffscreenCapture> capture);

    // Has the engine about to start with `options` make its services here.
    void Provide(EngineOptions& options);

    // How adverts watched to the end report their reward in the engines started from now on.
    void SetRewardReport(RewardReport report);

    // How the store review answers in the engines started from now on (auto by default).
    void SetReviewMode(ReviewMode mode);

    // Every service of the engines started from now on tells `listener` what it answered the
    // game (a recording of the run).
    void ListenToOutcomes(OutcomeListener listener);
    // For a replay: the services of the engines started from now on answer nothing by
    // themselves; `endOfFrame` runs at the end of every frame, where their automatic answers
    // would have come, and hands them over with ApplyOutcome.
    void ReplayOutcomes(std::function<void()> endOfFrame);
    // Gives the running engine's services one outcome as a listener heard it. False when it
    // names no outcome, or when nothing waits for it (no load pending, no advert on screen…).
    bool ApplyOutcome(const nlohmann::json& outcome) const;

    AnalyticsMode analyticsMode() const;
    // The simulated services of the engine last started; null before.
    SimParamAnalytics* paramAnalytics() const;
    SimRewardedAds* rewardedAds() const;
    SimNotifications* notifications() const;
    SimStoreReview* storeReview() const;
    SimShareSheet* shareSheet() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace lumika
