#pragma once

#include <string_view>

namespace lumika {

class EventsAnalytics;
class LevelsDic;
class SceneBinder;
class SoundsManager;
class WinScreenLogic;

// The components beside the level controller that its units call: found once when the
// scene binds (each is required there) and shared by every unit.
struct LevelPeers {
    LevelsDic* levelsDic = nullptr;
    WinScreenLogic* winScreenLogic = nullptr;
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
