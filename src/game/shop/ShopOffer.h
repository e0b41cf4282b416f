#pragma once

#include <cstdint>
#include <string>

#include "game/adverts/AdvertPeers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"
#include "state/CoinPayout.h"

namespace lumika {

class GameObject;
class ProblemPopups;
class RewardedAdverts;
class SceneBinder;
class Text;

// The shop's free-coins offer: an advert that pays ShopAddCoinsFromReword coins and then
// cools down for ShopRewardTimerMin minutes. The cool-down outlives a restart through
// "ShopRewordTimeBlockFinish"; its remaining time is always recomputed from the clock.
class ShopOffer : public FeatureUnit {
public:
    ShopOffer(Component& owner, const AdvertPeers& peers, ProblemPopups& popups,
              const RewardedAdverts& adverts)
        : FeatureUnit(owner), peers_(peers), popups_(popups), adverts_(adverts) {}
    static void Describe(UnitTable<ShopOffer>& table);
    void Bind(SceneBinder& binder);

    // On the controller's first frame: sizes the call to action and resumes a cool-down.
    void Start();
    // The offer's button.
    void RewardBtnCkickShop();
    // A cool-down of ShopRewardTimerMin minutes from now.
    void ShopRewardBlock();
    // A watched shop advert: the coins counted in, then the cool-down.
    void PayAdvertReward();

    float ShopRewardTimerMin = 15;  // a scene value; below 60, since only MM:SS is shown
    int32_t ShopAddCoinsFromReword = 50;
    std::string ShopRewordTimeBlockFinish;
    std::string ShopRewordTimeBlockFinishLeft;
    std::string RewardSquareCTA;

    GameObject* ShopReawardSquareCTA = nullptr;
    GameObject* ShopRewardSquareButton = nullptr;
    GameObject* ShopRewardSquareInactive = nullptr;
    Text* Plus50FreeCTA = nullptr;
    GameObject* Plus50Inactive = nullptr;

private:
    bool CoolingDown() const;
    Sequence CoolDownTimer(uint64_t run);
    Sequence RewardClosedFromShop(CoinPayout payout);
    // "   MM:SS   " of the time left until `finish` (local ticks).
    void ShowRemaining(int64_t finish);
    void EndCoolDown();

    const AdvertPeers& peers_;
    ProblemPopups& popups_;
    const RewardedAdverts& adverts_;
    uint64_t timerRuns_ = 0;  // a newer timer ends the one before
};

}  // namespace lumika
