#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sdk/ParamAnalytics.h"
#include "services/sim/AnalyticsOutbox.h"
#include "services/sim/OutcomeListener.h"

namespace lumika {

// ParamAnalytics of the simulator. Calls become "analytics.param" {name, params},
// "analytics.userprop" {name, value}, "analytics.crash" {userId} or {fatal} and
// "analytics.collection" {enabled}.
//
// A dependency check waits on a thread of its own, as the real service's does, until the host
// decides its outcome with Complete; the callback then runs on that thread.
class SimParamAnalytics final : public ParamAnalytics {
public:
    explicit SimParamAnalytics(std::shared_ptr<AnalyticsOutbox> outbox)
        : outbox_(std::move(outbox)) {}
    ~SimParamAnalytics() override;
    SimParamAnalytics(const SimParamAnalytics&) = delete;
    SimParamAnalytics& operator=(const SimParamAnalytics&) = delete;

    void CheckAndFixDependencies(DependencyCallback done) override;
    void SetReportUncaughtExceptionsAsFatal(bool fatal) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const Params& params) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetCrashReportingUserId(const std::string& id) override;

    // Ends every check asked so far with `status` and returns once their callbacks have run
    // (on their own threads), so what they set is seen by the caller. Returns how many ended.
    size_t Complete(DependencyStatus status);
    bool HasPendingCheck() const;
    // Hears every check's outcome ({"analytics": "Available"}, …).
    void SetOutcomeListener(OutcomeListener listener) { outcomes_ = std::move(listener); }
    // Abandons the checks still waiting (their callbacks never run) and joins every thread.
    // Must come before whatever the callbacks point at goes away.
    void Shutdown();

private:
    struct Check {
        DependencyCallback done;
        std::optional<DependencyStatus> status;
        bool finished = false;
        std::thread worker;
    };
    void Wait(Check& check);

    std::shared_ptr<AnalyticsOutbox> outbox_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Check>> checks_;
    bool stopping_ = false;
    OutcomeListener outcomes_;
};

// The outcome of a dependency check DependencyStatusName names ("Available", …).
std::optional<DependencyStatus> DependencyStatusNamed(std::string_view name);

}  // namespace lumika
