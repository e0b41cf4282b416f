#pragma once

#include "platform/sdk/JsonAnalytics.h"
#include "platform/sim/AnalyticsOutbox.h"

namespace lumika {

// JsonAnalytics of the simulator: "analytics.json" {name, json} per event and
// "analytics.profile" {attributes: [[name, value], ...]} per profile report.
class SimJsonAnalytics final : public JsonAnalytics {
public:
    explicit SimJsonAnalytics(AnalyticsOutbox& outbox) : outbox_(outbox) {}

    void ReportEvent(const std::string& name, const std::string& jsonText) override;
    void ReportUserProfile(const Attributes& attributes) override;

private:
    AnalyticsOutbox& outbox_;
};

}  // namespace lumika
