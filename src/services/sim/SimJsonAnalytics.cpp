/*
 * Turns analytics calls into effects for the shared outbox, which records them and may write them
 * to its file.
 */
#include "services/sim/SimJsonAnalytics.h"

namespace lumika {

void SimJsonAnalytics::ReportEvent(const std::string& name, const std::string& jsonText) {
    outbox_->Send({"analytics.json", {{"name", name}, {"json", jsonText}}});
}

void SimJsonAnalytics::ReportUserProfile(const Attributes& attributes) {
    // Starting from an array makes an empty profile send [] instead of null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [key, value] : attributes) {
        list.push_back({key, value});
    }
    outbox_->Send({"analytics.profile", {{"attributes", std::move(list)}}});
}

}  // namespace lumika
