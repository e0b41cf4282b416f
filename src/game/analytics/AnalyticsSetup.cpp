/*
 * Asks the analytics service for a dependency check and brings its answer back to the main thread.
 * Start creates the shared CheckOutcome before handing a copy of it to the callback, which only
 * fills it in. Update polls that outcome each frame and passes the status to Apply once.
 */
#include "game/analytics/AnalyticsSetup.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/SavedKeys.h"

namespace lumika {

ComponentType AnalyticsSetup::Describe() {
    return ComponentTypeBuilder<AnalyticsSetup>("AnalyticsSetup")
        .ReadOnlyField("AnalyticsIsReadyNew",
                       [](const AnalyticsSetup& c) { return c.AnalyticsIsReadyNew.load(); })
        .Build();
}

void AnalyticsSetup::Start() {
    outcome_ = std::make_shared<CheckOutcome>();
    engine().paramAnalytics().CheckAndFixDependencies(
        [outcome = outcome_](DependencyStatus status) {
            // The status goes in before the release store of arrived, which pairs with the acquire
            // load in Update. In the other order, Update could read the UnavailableOther default
            // and turn analytics off.
            outcome->status.store(status);
            outcome->arrived.store(true, std::memory_order_release);
        });
}

// The rest happens here, on the main thread: the services, the legacy flag and the log are
// not safe to touch from the service's thread.
void AnalyticsSetup::Update() {
    if (!applied_ && outcome_ && outcome_->arrived.load(std::memory_order_acquire)) {
        // Set before the call, so later frames skip the outcome whatever Apply decided.
        applied_ = true;
        Apply(outcome_->status.load());
    }
}

void AnalyticsSetup::Apply(DependencyStatus status) {
    if (status != DependencyStatus::Available) {
        Log::Line("analytics: could not resolve all dependencies: " +
                  std::string(DependencyStatusName(status)));
        AnalyticsIsReadyNew = false;
        return;
    }
    ParamAnalytics& analytics = engine().paramAnalytics();
    analytics.SetReportUncaughtExceptionsAsFatal(true);
    analytics.SetAnalyticsCollectionEnabled(true);
    // Raised after collection is enabled, because sequences waiting on this flag start sending
    // once they see it.
    AnalyticsIsReadyNew = true;
    engine().graphVariables().SetBool(legacy::AnalyticsIsReady, true);
}

}  // namespace lumika
