#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/sdk/RewardedAds.h"

namespace lumika {

class RewardedAdverts;
struct AdvertTicket;

// The only code that talks to the rewarded-advert service: it keeps one advert loaded,
// shows it on request, and hands the service's events to the level controller's advert unit.
// Loads are requested on the first frame and again after every dismissal and failure to
// show; the controller retries failed loads itself.
class AdsReward : public Component {
public:
    AdsReward() = default;
    ~AdsReward() override;
    static ComponentType Describe();

    void Start() override;

    // The controller that gets the events; the level controller connects itself on binding.
    void Connect(RewardedAdverts& controller) { controller_ = &controller; }

    void SetupLoader();
    void RequestRewardedAd();
    // Shows the held advert; nothing when none is held.
    void ShowRewaededAd();
    void DestroyRewardedAd();

    void HandleAdLoaded(std::shared_ptr<RewardedAd> ad);
    void HandleAdFailedToLoad(const std::string& error);

    std::unique_ptr<RewardedAdLoader> rewardedAdLoader;
    std::shared_ptr<RewardedAd> rewardedAd;

private:
    // One advert from its load to its end: what it was shown for, and whether it has paid.
    struct Advert;

    void HandleAdFailedToShow(const std::shared_ptr<Advert>& advert, const std::string& error);
    void HandleAdDismissed(const std::shared_ptr<Advert>& advert);
    void HandleRewarded(const std::shared_ptr<Advert>& advert);
    void DropClosed();

    RewardedAdverts* controller_ = nullptr;
    std::shared_ptr<Advert> held_;
    // The last advert closed before it reported a reward: some services report it late, and it
    // still pays. Dropped when the next advert is shown.
    std::shared_ptr<Advert> closed_;
};

}  // namespace lumika
