#pragma once

#include <string_view>

#include "game/sound/UnitPeers.h"

namespace lumika {

class AdsReward;

// What the units that show rewarded adverts call besides every unit's peers: the one component
// that talks to the advert service.
struct AdvertPeers : UnitPeers {
    AdsReward* ads = nullptr;

    void Bind(SceneBinder& binder, std::string_view objectName);
};

}  // namespace lumika
