#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lumika {

// The analytics service that takes each event as one JSON text of its parameters.
class JsonAnalytics {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    virtual ~JsonAnalytics() = default;

    virtual void ReportEvent(const std::string& name, const std::string& jsonText) = 0;
    // Text attributes of the player's profile. A later report of the same profile carries
    // every attribute again, the earlier ones included.
    virtual void ReportUserProfile(const Attributes& attributes) = 0;
};

}  // namespace lumika
