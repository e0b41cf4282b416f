/*
 * Converts network reachability to and from its text names through one shared table, so both
 * directions agree, and passes links on to the host's opener.
 */
#include "platform/Application.h"

#include <utility>

#include "platform/sdk/UrlOpener.h"

namespace lumika {

namespace {

constexpr std::pair<Reachability, const char*> kReachNames[] = {
    {Reachability::None, "none"}, {Reachability::Mobile, "mobile"}, {Reachability::Wifi, "wifi"}};

}  // namespace

const char* ReachabilityName(Reachability reach) {
    for (const auto& [value, name] : kReachNames) {
        if (value == reach) {
            return name;
        }
    }
    // Reached only by a value outside the three enumerators, as the table covers them all.
    return "wifi";
}

std::optional<Reachability> ReachabilityNamed(std::string_view name) {
    for (const auto& [value, text] : kReachNames) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

// Without an opener the request is dropped silently.
void Application::OpenURL(const std::string& url) {
    if (urls_) {
        urls_->Open(url);
    }
}

}  // namespace lumika
