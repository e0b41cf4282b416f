#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace lumika {

class Canvas;
class EventsAnalytics;
class GameObject;
class SoundsManager;
class Text;

// The shop's panel, which only this component opens and closes: from the coin counter, and
// over a booster the player is short of coins for. It also lifts the start-up blocker once
// there is something to show.
class Core_UI : public Component {
public:
    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;
    void Awake() override;
    void Start() override;

    // The coin counter.
    void OpenShop();
    void CloseShop();
    // Over a booster that could not be paid; `reportShop`: the opening is reported as the
    // shop's ("shop_popup"), as the remove booster's always was and the reveal booster's not.
    void OpenShortOfCoins(bool reportShop);

    Text* Balance = nullptr;
    GameObject* ShopPopUp = nullptr;
    GameObject* ShopBG = nullptr;
    GameObject* BlockBeforeStart = nullptr;
    GameObject* ComingSoon = nullptr;
    GameObject* WinScreenPicsEffects = nullptr;
    Canvas* WinCongratsImageBox = nullptr;
    GameObject* WinButtonRewardUIParticle = nullptr;
    EventsAnalytics* eventsAnalytics = nullptr;
    SoundsManager* soundsManager = nullptr;

private:
    Sequence LiftBlockerWhenReady();
    // The panel and the dim behind it, with the shop's sound.
    void ShowPanel();
};

}  // namespace lumika
