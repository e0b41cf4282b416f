/*
 * Gathers the descriptions of the game's component classes and hands them to the scene platform's
 * registry. Each class describes itself through a static Describe, and the list built from those
 * results is the single source for registration. RegisterGameComponents builds that list afresh on
 * each call and moves its entries into the registry it is given, so no state is kept here between
 * calls.
 */
#include "game/GameComponents.h"

#include "game/adverts/AdsReward.h"
#include "game/analytics/AnalyticsSetup.h"
#include "game/analytics/EventsAnalytics.h"
#include "game/board/DynamicGrid.h"
#include "game/board/LayoutTransform.h"
#include "game/board/LayoutTransformWin.h"
#include "game/board/PicsTap.h"
#include "game/devtools/LevelCheat.h"
#include "game/level/LevelVariables.h"
#include "game/levels/LevelsDic.h"
#include "game/notifications/LocalNotifications.h"
#include "game/rateus/RateUsManager.h"
#include "game/rateus/rManager.h"
#include "game/settings/SettingPopUp.h"
#include "game/sharing/AskFriends.h"
#include "game/shop/Core_UI.h"
#include "game/sound/SoundsManager.h"
#include "game/welcomeback/WelcomeBack.h"
#include "game/winscreen/WinScreenLogic.h"
#include "platform/scene/ComponentRegistry.h"

namespace lumika {

// A new component class needs its own line here, or RegisterGameComponents will pass over it.
// Entries reach the registry in the order they are pushed.
std::vector<ComponentType> GameComponentTypes() {
    std::vector<ComponentType> types;
    types.push_back(LevelVariables::Describe());
    types.push_back(LevelsDic::Describe());
    types.push_back(WinScreenLogic::Describe());
    types.push_back(EventsAnalytics::Describe());
    types.push_back(AnalyticsSetup::Describe());
    types.push_back(SoundsManager::Describe());
    types.push_back(Core_UI::Describe());
    types.push_back(AdsReward::Describe());
    types.push_back(DynamicGrid::Describe());
    types.push_back(LayoutTransform::Describe());
    types.push_back(LayoutTransformWin::Describe());
    types.push_back(PicsTap::Describe());
    types.push_back(LocalNotifications::Describe());
    types.push_back(WelcomeBack::Describe());
    types.push_back(LevelCheat::Describe());
    types.push_back(SettingPopUp::Describe());
    types.push_back(RateUsManager::Describe());
    types.push_back(rManager::Describe());
    types.push_back(AskFriends::Describe());
    return types;
}

void RegisterGameComponents(ComponentRegistry& registry) {
    // The temporary vector lives until the loop ends, so the reference stays valid, and moving out
    // of its entries leaves nothing behind that is read again.
    for (ComponentType& type : GameComponentTypes()) {
        registry.Register(std::move(type));
    }
}

}  // namespace lumika
