#pragma once

#include <memory>

#include "hosts/sim/SimNotifications.h"
#include "hosts/sim/SimParamAnalytics.h"
#include "hosts/sim/SimRewardedAds.h"
#include "hosts/sim/SimShareSheet.h"
#include "hosts/sim/SimStoreReview.h"
#include "platform/Engine.h"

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

    // How the store review answers in the engines started from now on (auto by default).
    void SetReviewMode(ReviewMode mode);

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
