#pragma once

#include <memory>

#include "platform/sdk/JsonAnalytics.h"
#include "services/sim/AnalyticsOutbox.h"

namespace lumika {

// JsonAnalytics of the simulator: "analytics.json" {name, json} per event and
// "analytics.profile" {attributes: [[name, value], ...]} per profile report.
class SimJsonAnalytics final : public JsonAnalytics {
public:
    explicit SimJsonAnalytics(std::shared_ptr<AnalyticsOutbox> outbox)
        : outbox_(std::move(outbox)) {}

    void ReportEvent(const std::string& name, const std::string& jsonText) override;
    void ReportUserProfile(const Attributes& attributes) override;

private:
    std::shared_ptr<AnalyticsOutbox> outbox_;
};

}  // namespace lumika
