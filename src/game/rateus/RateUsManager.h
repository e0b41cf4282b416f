#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lumika {

class EventsAnalytics;
class SoundsManager;

// The rate-us question on arriving at level 20 and what follows the answer: after a "yes"
// the store's review flow, then and on arriving at levels 87, 177, 268 and 353, and the
// settings' rate-us button for good; after a "no" the offer to write to the developers.
class RateUsManager : public Component {
public:
    // The review object: one rManager on an object of its own, made for each request.
    static constexpr const char* kReviewObject = "NativeRateUs2";
    // The rate-us button's share of the settings block's height.
    static constexpr float kRateUsButtonHeight = 198;

    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;
    void Start() override;

    // On every arrival at a level or at the no-new-levels popup.
    void RateUsObject();
    void ShowLocalRateUs();
    void RateUsYesClick();
    void RateUsNoClick();
    void RateUsWriteUsClick();
    void RateUsCrossClick();

    GameObject* PopUpRateUs = nullptr;
    GameObject* PopUpRateUsCrossClickBox = nullptr;
    GameObject* PopUpRateUStep2_Yes = nullptr;
    GameObject* PopUpRateUStep2_No = nullptr;
    GameObject* ShopBackgroundFull = nullptr;
    GameObject* RateUsBtnSetting = nullptr;
    GameObject* SettingsButtonsBlock = nullptr;
    GameObject* NativeRateUs = nullptr;

    EventsAnalytics* eventsanalytics = nullptr;
    SoundsManager* soundsManager = nullptr;

private:
    void StartReviewRequest();
    void RemoveReviewObject();
    void GrowSettingsBlock(float by);
};

}  // namespace lumika
