#pragma once

#include <functional>

#include <nlohmann/json.hpp>

namespace lumika {

// Hears what an outside service answered the game — an advert loaded, a permission given, a
// share sent — as one small JSON object ({"ads": "loaded"}), whether the host decided it or
// the service's automatic mode did. A recording of the run keeps these; a replay hands them
// back through SimServices::ApplyOutcome.
using OutcomeListener = std::function<void(const nlohmann::json&)>;

}  // namespace lumika
