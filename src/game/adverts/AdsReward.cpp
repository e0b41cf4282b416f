#include "game/adverts/AdsReward.h"

#include "game/adverts/RewardedAdverts.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace lumika {

AdsReward::~AdsReward() {
    // The service may outlive the scene; nothing of it may call back into a component gone.
    DestroyRewardedAd();
    if (rewardedAdLoader) {
        rewardedAdLoader->SetHandlers(nullptr, nullptr);
    }
}

ComponentType AdsReward::Describe() {
    return ComponentTypeBuilder<AdsReward>("AdsReward")
        .Operation("RequestRewardedAd", &AdsReward::RequestRewardedAd)
        .Operation("ShowRewaededAd", &AdsReward::ShowRewaededAd)
        .Operation("DestroyRewardedAd", &AdsReward::DestroyRewardedAd)
        .ReadOnlyField("rewardedAd", [](const AdsReward& a) { return a.rewardedAd != nullptr; })
        .Build();
}

void AdsReward::Start() {
    SetupLoader();
    RequestRewardedAd();
}

void AdsReward::SetupLoader() {
    rewardedAdLoader = engine().rewardedAds().CreateLoader();
    rewardedAdLoader->SetHandlers(
        [this](std::shared_ptr<RewardedAd> ad) { HandleAdLoaded(std::move(ad)); },
        [this](const std::string& error) { HandleAdFailedToLoad(error); });
}

void AdsReward::RequestRewardedAd() {
    if (rewardedAdLoader) {
        rewardedAdLoader->Load(engine().settings().rewardedAdUnitId);
    }
}

void AdsReward::ShowRewaededAd() {
    if (rewardedAd) {
        rewardedAd->Show();
    }
}

void AdsReward::DestroyRewardedAd() {
    if (rewardedAd) {
        std::exchange(rewardedAd, nullptr)->Destroy();
    }
}

void AdsReward::HandleAdLoaded(std::shared_ptr<RewardedAd> ad) {
    rewardedAd = std::move(ad);
    if (controller_ != nullptr) {
        controller_->RewardAdLoaded();
    }
    // Shown, clicked and impression events carry nothing the game acts on.
    rewardedAd->SetHandlers(
        {.clicked = {},
         .shown = {},
         .failedToShow = [this](const std::string& e) { HandleAdFailedToShow(e); },
         .impression = {},
         .dismissed = [this] { HandleAdDismissed(); },
         .rewarded = [this] { HandleRewarded(); }});
}

void AdsReward::HandleAdFailedToLoad(const std::string& error) {
    Log::Line("AdsReward: the advert did not load: " + error);
    if (controller_ != nullptr) {
        controller_->RewardAdLoadingFailed();
    }
}

void AdsReward::HandleAdFailedToShow(const std::string& error) {
    Log::Line("AdsReward: the advert could not be shown: " + error);
    DestroyRewardedAd();
    RequestRewardedAd();
}

void AdsReward::HandleAdDismissed() {
    DestroyRewardedAd();
    RequestRewardedAd();
}

void AdsReward::HandleRewarded() {
    if (controller_ != nullptr) {
        controller_->RewardClosed();
        controller_->RewardFinished();
    }
}

}  // namespace lumika
