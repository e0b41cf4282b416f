#pragma once

#include <string_view>

namespace lumika {

class EventsAnalytics;
class SceneBinder;
class SoundsManager;

// The components beside the level controller that every one of its units calls: found once
// when the scene binds (each is required there) and shared by all. The units of a feature that
// needs more get a peer set that adds its own (AdvertPeers, WinScreenPeers, LevelPeers).
struct UnitPeers {
    SoundsManager* sounds = nullptr;
    EventsAnalytics* analytics = nullptr;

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
