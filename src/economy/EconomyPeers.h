#pragma once

#include <string_view>

namespace lumika {

class AdsReward;
class EventsAnalytics;
class SceneBinder;
class SoundsManager;

// The components beside the level controller that its coin and advert units call: found once
// when the scene binds (each is required there).
struct EconomyPeers {
    SoundsManager* sounds = nullptr;
    EventsAnalytics* analytics = nullptr;
    AdsReward* ads = nullptr;

    void Bind(SceneBinder& binder, std::string_view objectName);

    template <class Operation>
    void Play(Operation operation) const {
        (sounds->*operation)();
    }
    template <class Operation>
    void Report(Operation operation) const {
        (analytics->*operation)();
    }
};

}  // namespace lumika
