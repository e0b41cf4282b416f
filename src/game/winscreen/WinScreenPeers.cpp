/*
 * Binds the advert peers first and then three more components by the same object name; units hold
 * this struct by reference, so Bind must run before they use its pointers.
 */
#include "game/winscreen/WinScreenPeers.h"

#include "game/board/DynamicGrid.h"
#include "game/rateus/RateUsManager.h"
#include "game/winscreen/WinScreenLogic.h"
#include "platform/scene/Scene.h"

namespace lumika {

void WinScreenPeers::Bind(SceneBinder& binder, std::string_view objectName) {
    AdvertPeers::Bind(binder, objectName);
    winScreenLogic = binder.ComponentOf<WinScreenLogic>(objectName, "WinScreenLogic");
    grid = binder.ComponentOf<DynamicGrid>(objectName, "DynamicGrid");
    rateUs = binder.ComponentOf<RateUsManager>(objectName, "RateUsManager");
}

}  // namespace lumika
