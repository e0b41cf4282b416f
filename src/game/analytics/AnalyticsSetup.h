#pragma once

#include <atomic>
#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/sdk/ParamAnalytics.h"

namespace lumika {

// Brings analytics up on the first frame: asks ParamAnalytics to check its dependencies and,
// when they are available, turns crash reporting and collection on and raises
// AnalyticsIsReadyNew, which every report waits for. A failed check is logged and never
// retried: analytics then stays off for the run.
class AnalyticsSetup : public Component {
public:
    static ComponentType Describe();

    void Start() override;
    void Update() override;

    // False until the check came back Available; raised once per run, on the main thread.
    std::atomic<bool> AnalyticsIsReadyNew{false};

private:
    // What the check's callback hands over. Shared with the callback, which may run on the
    // service's thread and outlive this component.
    struct CheckOutcome {
        std::atomic<bool> arrived{false};
        std::atomic<DependencyStatus> status{DependencyStatus::UnavailableOther};
    };

    void Apply(DependencyStatus status);

    std::shared_ptr<CheckOutcome> outcome_;
    bool applied_ = false;
};

}  // namespace lumika
