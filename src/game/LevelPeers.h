#pragma once

#include <string_view>

#include "economy/EconomyPeers.h"

namespace lumika {

class DynamicGrid;
class LevelsDic;
class RateUsManager;
class WinScreenLogic;

// The components beside the level controller that its units call: found once when the
// scene binds (each is required there) and shared by every unit. The coin and advert units
// see only their part.
struct LevelPeers : EconomyPeers {
    LevelsDic* levelsDic = nullptr;
    WinScreenLogic* winScreenLogic = nullptr;
    DynamicGrid* grid = nullptr;
    RateUsManager* rateUs = nullptr;

    void Bind(SceneBinder& binder, std::string_view objectName);
};

}  // namespace lumika
