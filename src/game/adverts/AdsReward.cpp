/*
 * Loads, shows and retires rewarded adverts, and passes their events to the connected controller.
 * Start sets up the loader and asks for an advert; HandleAdLoaded stores it in rewardedAd together
 * with a record, held_, that carries its ticket and paid mark. Showing fills in the ticket, and a
 * reward hands that ticket to the controller. An advert dismissed before it paid moves to closed_,
 * where a late reward can still find it, while a new one is requested.
 */
#include "game/adverts/AdsReward.h"

#include "game/adverts/RewardedAdverts.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace lumika {

AdsReward::~AdsReward() {
    // The service may outlive the scene; nothing of it may call back into a component gone.
    DestroyRewardedAd();
    DropClosed();
    if (rewardedAdLoader) {
        // The loader's handlers capture this directly, with no weak pointer to guard them, so they
        // are cleared here.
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

struct AdsReward::Advert {
    std::shared_ptr<RewardedAd> ad;
    AdvertTicket ticket;
    bool rewarded = false;
};

void AdsReward::ShowRewaededAd() {
    if (!rewardedAd || !held_) {
        return;
    }
    // The ticket is taken before Show, so it describes the moment of showing. Without a controller
    // it stays empty, with level 0.
    held_->ticket = controller_ != nullptr ? controller_->TicketNow() : AdvertTicket{};
    // From here on, a late reward from the previous advert no longer pays.
    DropClosed();
    rewardedAd->Show();
}

void AdsReward::DestroyRewardedAd() {
    held_.reset();
    if (rewardedAd) {
        // The member is emptied before Destroy runs, so an event raised from inside that call
        // finds no held advert.
        std::exchange(rewardedAd, nullptr)->Destroy();
    }
}

void AdsReward::DropClosed() {
    if (closed_) {
        std::exchange(closed_, nullptr)->ad->Destroy();
    }
}

void AdsReward::HandleAdLoaded(std::shared_ptr<RewardedAd> ad) {
    rewardedAd = std::move(ad);
    held_ = std::make_shared<Advert>();
    held_->ad = rewardedAd;
    if (controller_ != nullptr) {
        controller_->RewardAdLoaded();
    }
    // Each handler knows its own advert: a reward reported twice, or after the advert was
    // closed, is told apart from the next advert's.
    const std::weak_ptr<Advert> advert = held_;
    // Wraps a handler so that it runs only while its advert's record exists. The weak pointer
    // avoids a cycle of record, advert and handler, and the lock keeps the record alive during the
    // call even if the handler resets held_.
    const auto with = [this, advert](auto handle) {
        return [this, advert, handle](auto&&... args) {
            if (const auto alive = advert.lock()) {
                (this->*handle)(alive, args...);
            }
        };
    };
    // Shown, clicked and impression events carry nothing the game acts on.
    rewardedAd->SetHandlers({.clicked = {},
                             .shown = {},
                             .failedToShow = with(&AdsReward::HandleAdFailedToShow),
                             .impression = {},
                             .dismissed = with(&AdsReward::HandleAdDismissed),
                             .rewarded = with(&AdsReward::HandleRewarded)});
}

void AdsReward::HandleAdFailedToLoad(const std::string& error) {
    Log::Line("AdsReward: the advert did not load: " + error);
    if (controller_ != nullptr) {
        controller_->RewardAdLoadingFailed();
    }
}

void AdsReward::HandleAdFailedToShow(const std::shared_ptr<Advert>& advert,
                                     const std::string& error) {
    Log::Line("AdsReward: the advert could not be shown: " + error);
    // A failure from an advert that is no longer held must not destroy its successor.
    if (advert == held_) {
        DestroyRewardedAd();
        RequestRewardedAd();
    }
}

// Kept until the next advert is shown when it has not paid yet, in case its reward comes late.
void AdsReward::HandleAdDismissed(const std::shared_ptr<Advert>& advert) {
    if (advert != held_) {
        return;
    }
    if (advert->rewarded) {
        DestroyRewardedAd();
    } else {
        DropClosed();
        // The record moves to closed_ and keeps the advert alive through its own pointer, so
        // rewardedAd is released without Destroy.
        closed_ = std::exchange(held_, nullptr);
        rewardedAd.reset();
    }
    RequestRewardedAd();
}

void AdsReward::HandleRewarded(const std::shared_ptr<Advert>& advert) {
    if (advert->rewarded) {
        Log::Line("AdsReward: the advert reported its reward again; it pays once");
        return;
    }
    // Marked before the controller is told, so a repeated report cannot pay twice.
    // HandleAdDismissed also reads the mark to choose between destroying and keeping.
    advert->rewarded = true;
    const bool late = advert == closed_;
    if (controller_ != nullptr) {
        // PayOut waits for the closed flag, so it is raised before the payout is started.
        controller_->RewardClosed();
        controller_->RewardFinished(advert->ticket, late);
    }
    // A late advert has nothing left to report once paid; one that paid in time is destroyed on
    // dismissal.
    if (late) {
        DropClosed();
    }
}

}  // namespace lumika
