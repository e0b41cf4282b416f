#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/adverts/AdvertPeers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

// What a shown advert was for: where it was started ("ad_rewarded_viewed_placement") and on
// which level, taken as it is shown, so a reward that comes late pays for the place it was
// watched for, whatever the player did in between.
struct AdvertTicket {
    std::string placement;
    int32_t level = 0;
};

// The level controller's side of rewarded adverts: whether one is ready, retrying failed
// loads with a growing delay, counting watched adverts and paying each one where it was
// started from ("ad_rewarded_viewed_placement": the shop, or the win screen).
class RewardedAdverts : public FeatureUnit {
public:
    RewardedAdverts(Component& owner, const AdvertPeers& peers)
        : FeatureUnit(owner), peers_(peers) {}
    static void Describe(UnitTable<RewardedAdverts>& table);

    // How a watched advert pays, by where it was started; the controller connects them. The
    // win screen is told the level the advert was shown on.
    void OnPayout(std::function<void()> shop, std::function<void(int32_t level)> winScreen) {
        payShop_ = std::move(shop);
        payWinScreen_ = std::move(winScreen);
    }

    void RewardAdLoaded();
    void RewardAdLoadingFailed();
    void RewardClosed();
    // Pays for the place and level of now.
    void RewardFinished();
    // Pays for what the advert was shown for. A late reward leaves the ready flag alone: it
    // belongs to the advert loaded since.
    void RewardFinished(const AdvertTicket& ticket, bool late);
    AdvertTicket TicketNow() const;

    bool isRewardLoaded = false;
    bool isRewardClosed = false;
    float RewardTimeToNextLoading = 2;

private:
    Sequence Reload();
    Sequence PayOut(AdvertTicket ticket);
    void CountViewed();

    const AdvertPeers& peers_;
    std::function<void()> payShop_;
    std::function<void(int32_t level)> payWinScreen_;
};

}  // namespace lumika
