/*
 * Builds the simulated services when an engine starts and connects them to the host that drives
 * them. Provide stores a factory in the engine options; when called, it creates each service from
 * the settings in the shared State, keeps pointers there for the host and returns the set with a
 * callback for the end of each frame. Settings are read at that moment, so they must be made
 * before the engine starts. ApplyOutcome goes the other way, turning a recorded outcome into the
 * call that produces it.
 */
#include "services/sim/SimServices.h"

#include "platform/Effects.h"
#include "services/sim/AnalyticsOutbox.h"
#include "services/sim/SimJsonAnalytics.h"

namespace lumika {

namespace {

class SimUrlOpener final : public UrlOpener {
public:
    explicit SimUrlOpener(EffectRecorder& effects) : effects_(effects) {}
    // Opens nothing: the address is only recorded. The recorder is held by reference and must
    // outlive this object.
    void Open(const std::string& url) override { effects_.Record({"url", {{"url", url}}}); }

private:
    EffectRecorder& effects_;
};

}  // namespace

// Shared with the factory the engine calls, so neither outlives what the other needs.
struct SimServices::State {
    AnalyticsMode mode = AnalyticsMode::Auto;
    AdsMode adsMode = AdsMode::Auto;
    RewardReport rewardReport = RewardReport::Once;
    std::shared_ptr<SimParamAnalytics> paramAnalytics;
    std::shared_ptr<SimRewardedAds> rewardedAds;
    NotificationsMode notificationsMode = NotificationsMode::Auto;
    std::shared_ptr<SimNotifications> notifications;
    std::shared_ptr<SimShareSheet> shareSheet;
    std::shared_ptr<OffscreenCapture> capture;
    ReviewMode reviewMode = ReviewMode::Auto;
    std::shared_ptr<SimStoreReview> storeReview;
    OutcomeListener outcomes;
    std::function<void()> replayEndOfFrame;

    // Gives each service its own copy of the listener, so a listener set later does not reach
    // these services. All five pointers must be set before the call.
    void ListenToOutcomes() const {
        paramAnalytics->SetOutcomeListener(outcomes);
        rewardedAds->SetOutcomeListener(outcomes);
        notifications->SetOutcomeListener(outcomes);
        shareSheet->SetOutcomeListener(outcomes);
        storeReview->SetOutcomeListener(outcomes);
    }
};

SimServices::SimServices(AnalyticsMode mode, AdsMode ads, NotificationsMode notifications)
    : state_(std::make_shared<State>()) {
    state_->mode = mode;
    state_->adsMode = ads;
    state_->notificationsMode = notifications;
}

void SimServices::Provide(EngineOptions& options) {
    // Without a save folder the outbox is given no file. The path is worked out now, so changing
    // `saveDir` after Provide has no effect on it.
    std::optional<std::filesystem::path> outboxFile;
    if (options.saveDir) {
        outboxFile = *options.saveDir / "analytics.jsonl";
    }
    // Holding State by shared pointer lets the factory run even after the SimServices object is
    // gone.
    options.services = [state = state_, outboxFile](EffectRecorder& effects,
                                                    const WallClock& clock) {
        // One outbox serves both analytics services, so their messages go through the same place.
        auto outbox = std::make_shared<AnalyticsOutbox>(effects, outboxFile);
        state->paramAnalytics = std::make_shared<SimParamAnalytics>(outbox);
        EngineServices services;
        services.jsonAnalytics = std::make_shared<SimJsonAnalytics>(outbox);
        services.paramAnalytics = state->paramAnalytics;
        services.urls = std::make_shared<SimUrlOpener>(effects);
        // Starting another engine replaces the pointers in State; the earlier engine keeps its own
        // services through the set it was given.
        state->rewardedAds =
            std::make_shared<SimRewardedAds>(effects, state->adsMode, state->rewardReport);
        services.rewardedAds = state->rewardedAds;
        state->notifications =
            std::make_shared<SimNotifications>(effects, clock, state->notificationsMode);
        services.notifications = state->notifications;
        state->shareSheet = std::make_shared<SimShareSheet>(effects);
        services.shareSheet = state->shareSheet;
        // Null unless UseCapture was called before the engine started.
        services.capture = state->capture;
        state->storeReview = std::make_shared<SimStoreReview>(effects, state->reviewMode);
        services.storeReview = state->storeReview;
        state->ListenToOutcomes();
        // Raw pointers are enough here, because the returned set owns these services alongside the
        // callback. The mode and the replay function are copied, so later changes to State leave
        // this engine as it is.
        services.afterFrame =
            [analytics = state->paramAnalytics.get(), ads = state->rewardedAds.get(),
             notifications = state->notifications.get(), review = state->storeReview.get(),
             mode = state->mode, replay = state->replayEndOfFrame] {
                // Runs before the services' own end of frame, so replayed answers arrive ahead of
                // anything those do.
                if (replay) {
                    replay();
                }
                if (mode == AnalyticsMode::Auto) {
                    // Called at every frame end, and returns 0 when no check waits. Otherwise it
                    // blocks the frame until the callbacks have finished on their threads, so the
                    // next frame sees what they set.
                    analytics->Complete(DependencyStatus::Available);
                }
                ads->FrameEnded();
                notifications->FrameEnded();
                review->FrameEnded();
            };
        return services;
    };
}

void SimServices::ListenToOutcomes(OutcomeListener listener) {
    state_->outcomes = std::move(listener);
}

void SimServices::ReplayOutcomes(std::function<void()> endOfFrame) {
    // All four modes go to Manual so that no automatic answer competes with a replayed one. They
    // are read at engine start, so this must come before it.
    state_->mode = AnalyticsMode::Manual;
    state_->adsMode = AdsMode::Manual;
    state_->notificationsMode = NotificationsMode::Manual;
    state_->reviewMode = ReviewMode::Manual;
    state_->replayEndOfFrame = std::move(endOfFrame);
}

// Each outcome back to the call of the host that makes it: the driver's and the desktop's own.
bool SimServices::ApplyOutcome(const nlohmann::json& outcome) const {
    // A missing key or a value that is not a string reads as empty, which the branches below take
    // as "not for this service".
    const auto text = [&outcome](const char* key) {
        const auto it = outcome.find(key);
        return it != outcome.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const State& s = *state_;
    // The first key that has text and a running service decides, and the others are not tried: an
    // outcome with both "ads" and "analytics" reaches only the adverts. Before any engine has
    // started the pointers are null, and the result is false.
    if (const std::string ads = text("ads"); !ads.empty() && s.rewardedAds) {
        if (ads == "loaded" || ads == "load-failed") {
            return s.rewardedAds->CompleteLoad(ads == "loaded");
        }
        // The report is passed explicitly, so a replay repeats the recorded kind of reward
        // whatever SetRewardReport chose.
        return ads == "watched"          ? s.rewardedAds->Watch(RewardReport::Once)
               : ads == "watched-twice"  ? s.rewardedAds->Watch(RewardReport::Twice)
               : ads == "watched-late"   ? s.rewardedAds->Watch(RewardReport::Late)
               : ads == "late-reward"    ? s.rewardedAds->DeliverLateReward()
               : ads == "closed"         ? s.rewardedAds->Close()
               : ads == "failed-to-show" ? s.rewardedAds->FailShow()
                                         : false;
    }
    if (const std::string analytics = text("analytics"); !analytics.empty() && s.paramAnalytics) {
        const auto status = DependencyStatusNamed(analytics);
        // An unknown name stops before Complete, leaving the checks waiting. A known one counts as
        // applied only if at least one check ended.
        return status && s.paramAnalytics->Complete(*status) > 0;
    }
    if (const std::string said = text("notifications"); !said.empty() && s.notifications) {
        if (said == "opened") {
            // Identifiers count from 1, so 0 stands for a missing "id" and is refused.
            return outcome.value("id", 0) != 0 && s.notifications->Open(outcome.value("id", 0));
        }
        return (said == "allowed" || said == "denied") &&
               s.notifications->AnswerPermission(said == "allowed"
                                                     ? NotificationService::Permission::Allowed
                                                     : NotificationService::Permission::Denied);
    }
    if (const std::string review = text("review"); !review.empty() && s.storeReview) {
        // A ticket is passed on as code 0, so an "error" whose code is missing or 0 is refused
        // rather than turned into a ticket.
        return review == "ticket"  ? s.storeReview->CompleteRequest(0)
               : review == "error" ? outcome.value("code", 0) != 0 &&
                                         s.storeReview->CompleteRequest(outcome.value("code", 0))
               : review == "launched" ? s.storeReview->CompleteLaunch()
                                      : false;
    }
    if (const std::string share = text("share"); !share.empty() && s.shareSheet) {
        // The text is passed on without being checked against known names, and "app" is empty when
        // the outcome has none.
        return s.shareSheet->End({share, text("app")});
    }
    return false;
}

void SimServices::UseCapture(std::shared_ptr<OffscreenCapture> capture) {
    state_->capture = std::move(capture);
}

void SimServices::SetRewardReport(RewardReport report) {
    state_->rewardReport = report;
}

void SimServices::SetReviewMode(ReviewMode mode) {
    state_->reviewMode = mode;
}

SimStoreReview* SimServices::storeReview() const {
    // As with the other service getters, the pointer is not owning and refers to the engine
    // started last; fetch it again after starting another.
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
