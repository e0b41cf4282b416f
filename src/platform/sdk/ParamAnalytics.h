#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumika {

// What the dependency check of ParamAnalytics found on the device.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

inline std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

// The analytics service that takes events as lists of named text parameters, with the
// crash reporter that comes with it. Nothing may be sent before its dependency check has
// come back Available.
class ParamAnalytics {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    // Runs once, later, and possibly on a thread of the service: it must only hand the
    // status over (set atomics), never touch game state itself, and must not throw.
    using DependencyCallback = std::function<void(DependencyStatus)>;

    virtual ~ParamAnalytics() = default;

    virtual void CheckAndFixDependencies(DependencyCallback done) = 0;
    // Whether the crash reporter reports uncaught exceptions as fatal crashes.
    virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const Params& params) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    // The player the crash reporter files crashes under.
    virtual void SetCrashReportingUserId(const std::string& id) = 0;
};

}  // namespace lumika
