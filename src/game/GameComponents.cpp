/*
 * Gathers the descriptions of the game's component types and hands them to a registry.
 * GameComponentTypes builds a new list on each call from the classes' own Describe results, and
 * RegisterGameComponents moves those entries one by one into the registry it is given. No state is
 * kept here between calls, so the list can also be read without registering anything.
 */
#include "game/GameComponents.h"

#include "analytics/AnalyticsSetup.h"
#include "analytics/EventsAnalytics.h"
#include "devtools/LevelCheat.h"
#include "economy/AdsReward.h"
#include "economy/Core_UI.h"
#include "economy/WelcomeBack.h"
#include "game/LevelVariables.h"
#include "game/LevelsDic.h"
#include "game/WinScreenLogic.h"
#include "layout/DynamicGrid.h"
#include "layout/LayoutTransform.h"
#include "layout/LayoutTransformWin.h"
#include "layout/PicsTap.h"
#include "notifications/LocalNotifications.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/AskFriends.h"
#include "ui/RateUsManager.h"
#include "ui/SettingPopUp.h"
#include "ui/SoundsManager.h"
#include "ui/rManager.h"

namespace lumika {

// A class joins the list through its own push_back line here; nothing collects the types by
// itself.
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
    // The loop keeps the returned temporary vector alive until it ends, so its entries can be
    // moved out instead of copied.
    for (ComponentType& type : GameComponentTypes()) {
        registry.Register(std::move(type));
    }
}

}  // namespace lumika
