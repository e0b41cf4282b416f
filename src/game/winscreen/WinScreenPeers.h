#pragma once

#include <string_view>

#include "game/adverts/AdvertPeers.h"

namespace lumika {

class DynamicGrid;
class RateUsManager;
class WinScreenLogic;

// What the win screen's units call besides the advert peers: its own component (the buttons,
// the sparks, the lists of hard levels), the board's sizing, which the next level's win screen
// follows, and the rate-us question asked on arrival.
struct WinScreenPeers : AdvertPeers {
    WinScreenLogic* winScreenLogic = nullptr;
    DynamicGrid* grid = nullptr;
    RateUsManager* rateUs = nullptr;

    void Bind(SceneBinder& binder, std::string_view objectName);
};

}  // namespace lumika
