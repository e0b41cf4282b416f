/*
 * Finds the common unit peers and the AdsReward component by the same scene object name.
 */
#include "game/adverts/AdvertPeers.h"

#include "game/adverts/AdsReward.h"
#include "platform/scene/Scene.h"

namespace lumika {

void AdvertPeers::Bind(SceneBinder& binder, std::string_view objectName) {
    UnitPeers::Bind(binder, objectName);
    ads = binder.ComponentOf<AdsReward>(objectName, "AdsReward");
}

}  // namespace lumika
