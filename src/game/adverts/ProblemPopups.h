#pragma once

#include "game/sound/UnitPeers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

class Canvas;
class GameObject;
class SceneBinder;

// The two popups an advert button may lead to, over the shop or over the win screen: no
// internet connection, no advert ready. Closing one opened from the win screen also lifts
// the dimmed background; over the shop it stays, for the shop.
class ProblemPopups : public FeatureUnit {
public:
    enum class Problem { NoInternet, NoAdvert };

    ProblemPopups(Component& owner, const UnitPeers& peers) : FeatureUnit(owner), peers_(peers) {}
    static void Describe(UnitTable<ProblemPopups>& table);
    void Bind(SceneBinder& binder);

    // Shows the popup with its sound and report; `withBackground` also dims the screen behind.
    void Open(Problem problem, bool withBackground);
    void NoInternetClose();
    void NoRewardClose();

    // The win screen's effects would draw over a popup: off while one is up, on again after.
    void QuietWinScreenEffects();
    void RestoreWinScreenEffects();

    GameObject* PopUpNoInternetConnection = nullptr;
    GameObject* PopUpNoRewardAds = nullptr;
    GameObject* ShopBackgroundFull = nullptr;
    GameObject* ShopFullScreenBox = nullptr;
    GameObject* WinScreenBackground = nullptr;
    GameObject* WinScreenPicsEffects = nullptr;
    Canvas* WinCongratsImageBox = nullptr;

private:
    void Close(GameObject& popup, void (EventsAnalytics::*report)());

    const UnitPeers& peers_;
};

}  // namespace lumika
