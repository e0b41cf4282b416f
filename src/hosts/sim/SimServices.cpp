#include "hosts/sim/SimServices.h"

#include "hosts/sim/AnalyticsOutbox.h"
#include "hosts/sim/SimJsonAnalytics.h"
#include "platform/Effects.h"

namespace lumika {

namespace {

class SimUrlOpener final : public UrlOpener {
public:
    // Keeps only a reference, so the recorder must outlive this opener.
    explicit SimUrlOpener(EffectRecorder& effects) : effects_(effects) {}
    void Open(const std::string& url) override { effects_.Record({"url", {{"url", url}}}); }

private:
    EffectRecorder& effects_;
};

}  // namespace

// Shared with the factory the engine calls, so neither outlives what the other needs.
struct SimServices::State {
    AnalyticsMode mode = AnalyticsMode::Auto;
    AdsMode adsMode = AdsMode::Auto;
    std::shared_ptr<SimParamAnalytics> paramAnalytics;
    std::shared_ptr<SimRewardedAds> rewardedAds;
    NotificationsMode notificationsMode = NotificationsMode::Auto;
    std::shared_ptr<SimNotifications> notifications;
    std::shared_ptr<SimShareSheet> shareSheet;
    std::shared_ptr<OffscreenCapture> capture;
    ReviewMode reviewMode = ReviewMode::Auto;
    std::shared_ptr<SimStoreReview> storeReview;
};

SimServices::SimServices(AnalyticsMode mode, AdsMode ads, NotificationsMode notifications)
    : state_(std::make_shared<State>()) {
    state_->mode = mode;
    state_->adsMode = ads;
    state_->notificationsMode = notifications;
}

void SimServices::Provide(EngineOptions& options) {
    // Stays empty without a save folder, and the outbox is then made with no file.
    std::optional<std::filesystem::path> outboxFile;
    if (options.saveDir) {
        outboxFile = *options.saveDir / "analytics.jsonl";
    }
    // The factory holds State itself and not this object, so it still works if SimServices is
    // destroyed before the engine starts. A review mode or capture set between Provide and the
    // engine's construction still counts.
    options.services = [state = state_, outboxFile](EffectRecorder& effects,
                                                    const WallClock& clock) {
        // One outbox serves both analytics services, so their reports end up in the same place.
        auto outbox = std::make_shared<AnalyticsOutbox>(effects, outboxFile);
        state->paramAnalytics = std::make_shared<SimParamAnalytics>(outbox);
        EngineServices services;
        services.jsonAnalytics = std::make_shared<SimJsonAnalytics>(outbox);
        services.paramAnalytics = state->paramAnalytics;
        services.urls = std::make_shared<SimUrlOpener>(effects);
        state->rewardedAds = std::make_shared<SimRewardedAds>(effects, state->adsMode);
        services.rewardedAds = state->rewardedAds;
        state->notifications =
            std::make_shared<SimNotifications>(effects, clock, state->notificationsMode);
        services.notifications = state->notifications;
        state->shareSheet = std::make_shared<SimShareSheet>(effects);
        services.shareSheet = state->shareSheet;
        services.capture = state->capture;
        state->storeReview = std::make_shared<SimStoreReview>(effects, state->reviewMode);
        services.storeReview = state->storeReview;
        // Raw pointers are enough here: the returned EngineServices owns the same services beside
        // this function. They also tie the function to its own engine, since a second run of the
        // factory replaces the pointers in State but not these copies.
        services.afterFrame = [analytics = state->paramAnalytics.get(),
                               ads = state->rewardedAds.get(),
                               notifications = state->notifications.get(),
                               review = state->storeReview.get(), mode = state->mode] {
            if (mode == AnalyticsMode::Auto) {
                analytics->Complete(DependencyStatus::Available);
            }
            ads->FrameEnded();
            notifications->FrameEnded();
            review->FrameEnded();
        };
        return services;
    };
}

void SimServices::UseCapture(std::shared_ptr<OffscreenCapture> capture) {
    state_->capture = std::move(capture);
}

void SimServices::SetReviewMode(ReviewMode mode) {
    state_->reviewMode = mode;
}

SimStoreReview* SimServices::storeReview() const {
    // Borrowed from State, like the pointers the accessors below return: the next engine made by
    // the factory replaces the service, so ask again rather than keep the pointer.
    return state_->storeReview.get();
}

AnalyticsMode SimServices::analyticsMode() const {
    return state_->mode;
}

SimParamAnalytics* SimServices::paramAnalytics() const {
    return state_->paramAnalytics.get();
}

SimRewardedAds* SimServices::rewardedAds() const {
    return state_->rewardedAds.get();
}

SimNotifications* SimServices::notifications() const {
    return state_->notifications.get();
}

SimShareSheet* SimServices::shareSheet() const {
    return state_->shareSheet.get();
}

}  // namespace lumika
