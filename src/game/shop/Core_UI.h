#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace lumika {

class Canvas;
class EventsAnalytics;
class GameObject;
class SoundsManager;
class Text;

// Opens and closes the shop (from the coin counter; the boosters open its panel directly),
// and lifts the start-up blocker once there is something to show.
class Core_UI : public Component {
public:
    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;
    void Awake() override;
    void Start() override;

    void OpenShop();
    void CloseShop();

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
};

}  // namespace lumika
