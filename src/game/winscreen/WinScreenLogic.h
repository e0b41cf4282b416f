#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lumika {

class EventsAnalytics;
class SoundsManager;

// The win screen's buttons, the schedule of levels that offer the advert reward, the sparks,
// and the scene's lists of hard and very hard levels.
class WinScreenLogic : public Component {
public:
    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;
    void Start() override;

    void WinScreenClassicLevelReward();
    void WinScreenButtonsManagerUI();
    void SparksTurnOn();
    void SparksTurnOff();

    std::vector<int32_t> HardLevels;
    std::vector<int32_t> SuperHardLevels;

    GameObject* WinScreenRewardButton = nullptr;
    GameObject* WinScreenNoRewardButton = nullptr;
    Text* WinRewardCoinsUI = nullptr;
    HorizontalLayoutGroup* WinButtonBoxAnim = nullptr;
    std::array<GameObject*, 14> Sparks{};
    EventsAnalytics* eventsanalytics = nullptr;
    SoundsManager* soundsmanager = nullptr;

private:
    bool IsHardOrVeryHard(int32_t level) const;

    int32_t currentlevel = 0;
    int32_t randomint = 0;
    int32_t NextClassicLevelNumRewardButton = 0;
};

}  // namespace lumika
