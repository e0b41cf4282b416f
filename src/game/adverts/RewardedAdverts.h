#pragma once

#include <functional>

#include "game/adverts/AdvertPeers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

// The level controller's side of rewarded adverts: whether one is ready, retrying failed
// loads with a growing delay, counting watched adverts and paying each one where it was
// started from ("ad_rewarded_viewed_placement": the shop, or the win screen).
class RewardedAdverts : public FeatureUnit {
public:
    RewardedAdverts(Component& owner, const AdvertPeers& peers)
        : FeatureUnit(owner), peers_(peers) {}
    static void Describe(UnitTable<RewardedAdverts>& table);

    // How a watched advert pays, by where it was started; the controller connects them.
    void OnPayout(std::function<void()> shop, std::function<void()> winScreen) {
        payShop_ = std::move(shop);
        payWinScreen_ = std::move(winScreen);
    }

    void RewardAdLoaded();
    void RewardAdLoadingFailed();
    void RewardClosed();
    void RewardFinished();

    bool isRewardLoaded = false;
    bool isRewardClosed = false;
    float RewardTimeToNextLoading = 2;

private:
    Sequence Reload();
    Sequence PayOut();
    void CountViewed();

    const AdvertPeers& peers_;
    std::function<void()> payShop_;
    std::function<void()> payWinScreen_;
};

}  // namespace lumika
