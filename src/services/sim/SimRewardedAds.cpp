/*
 * Simulates rewarded adverts from the load request to the reward, recording each step as an "ad"
 * effect. A loader registers itself as the pending load; FrameEnded or the host completes it, and
 * success hands the game a new advert. Showing that advert makes it the one on screen, where it
 * stays until the host ends it or the game destroys it. Loaders, adverts and the service meet only
 * through the shared State, whose raw `effects` pointer requires the recorder to outlive them all.
 */
#include "services/sim/SimRewardedAds.h"

#include "platform/Effects.h"

namespace lumika {

// Shared by the service, its loaders and its adverts, so any of them may go first.
struct SimRewardedAds::State {
    EffectRecorder* effects = nullptr;
    AdsMode mode = AdsMode::Auto;
    uint64_t framesEnded = 0;
    // The load waiting for its outcome, and the frame count when it was asked for.
    Loader* pending = nullptr;
    // Value of `framesEnded` at the request. Both waits counted in frames end when the counter is
    // 2 past the stored value: the first step is the end of the asking frame, the second the end
    // of the next.
    uint64_t pendingSince = 0;
    double loadDelay = 0;
    std::function<double()> clock;
    double pendingSinceTime = 0;
    // Not owned. The advert clears it when it ends, is destroyed or is deleted, so it is null once
    // that advert is gone. The same holds for `pending` and its loader.
    Ad* showing = nullptr;
    RewardReport report = RewardReport::Once;
    // An advert watched and closed whose reward is still to come, and the frame count then.
    std::shared_ptr<Ad> lateReward;
    uint64_t lateSince = 0;
    OutcomeListener outcomes;

    void Record(nlohmann::json fields) { effects->Record({"ad", std::move(fields)}); }
    void Tell(const char* outcome) {
        if (outcomes) {
            outcomes({{"ads", outcome}});
        }
    }
};

class SimRewardedAds::Ad final : public RewardedAd, public std::enable_shared_from_this<Ad> {
public:
    explicit Ad(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~Ad() override {
        if (state_->showing == this) {
            state_->showing = nullptr;
        }
    }

    void SetHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }

    void Show() override {
        state_->Record({{"step", "show"}});
        // One advert can be on screen at a time, and showing the same one twice fails too. A
        // destroyed advert has no handlers left, so for it the failure is only recorded.
        if (destroyed_ || state_->showing != nullptr) {
            Finish("failed-to-show", handlers_.failedToShow, "the advert cannot be shown now");
            return;
        }
        state_->showing = this;
        Notify("shown", handlers_.shown);
        Notify("impression", handlers_.impression);
    }

    void Destroy() override {
        if (destroyed_) {
            return;
        }
        destroyed_ = true;
        if (state_->showing == this) {
            state_->showing = nullptr;
        }
        // Dropping the handlers is what silences the advert: later steps find empty functions and
        // are recorded without a call.
        handlers_ = {};
        state_->Record({{"step", "destroyed"}});
    }

    // The advert on screen ends; the handlers may destroy it while they run.
    void Watched(int rewards) {
        // Cleared before any handler runs, so the game can show another advert from inside one.
        state_->showing = nullptr;
        // Copied before the rewards, so replacing the handlers during a reward does not change who
        // hears the dismissal. If a reward handler destroys the advert, the copy is ignored and
        // the dismissal is only recorded.
        const auto dismissed = handlers_.dismissed;
        for (int i = 0; i < rewards; ++i) {
            Rewarded();
        }
        Notify("dismissed", destroyed_ ? std::function<void()>() : dismissed);
    }
    // A destroyed advert calls nothing, but the service's report is still recorded.
    void Rewarded() { Notify("rewarded", handlers_.rewarded); }
    void Closed() {
        state_->showing = nullptr;
        Notify("dismissed", handlers_.dismissed);
    }
    void FailedToShow() {
        state_->showing = nullptr;
        Finish("failed-to-show", handlers_.failedToShow, "the advert failed to show");
    }

private:
    void Notify(const char* step, const std::function<void()>& handler) {
        // Recorded before the call, so effects the handler causes come after the step that led to
        // them.
        state_->Record({{"step", step}});
        if (handler) {
            const auto call = handler;  // the handler may replace or clear its own slot
            call();
        }
    }
    void Finish(const char* step, const std::function<void(const std::string&)>& handler,
                const std::string& error) {
        state_->Record({{"step", step}, {"error", error}});
        if (handler) {
            // Copied for the same reason as in Notify: a handler that calls Destroy would
            // otherwise destroy the function it is running in.
            const auto call = handler;
            call(error);
        }
    }

    std::shared_ptr<State> state_;
    Handlers handlers_;
    bool destroyed_ = false;
};

class SimRewardedAds::Loader final : public RewardedAdLoader {
public:
    explicit Loader(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~Loader() override {
        if (state_->pending == this) {
            state_->pending = nullptr;
        }
    }

    void SetHandlers(Loaded loaded, Failed failed) override {
        loaded_ = std::move(loaded);
        failed_ = std::move(failed);
    }

    void Load(const std::string& adUnitId) override {
        state_->Record({{"step", "request"}, {"adUnitId", adUnitId}});
        // Takes the place of any load still waiting, whose handlers are then not called for it.
        // Asking again on the same loader restarts the wait.
        state_->pending = this;
        state_->pendingSince = state_->framesEnded;
        state_->pendingSinceTime = state_->clock ? state_->clock() : 0;
    }

    void Complete(bool ok) {
        // Cleared first, so that a handler asking for a new load, such as a retry after a failure,
        // leaves that one pending.
        state_->pending = nullptr;
        if (ok) {
            state_->Record({{"step", "loaded"}});
            if (loaded_) {
                // Created as a shared pointer, which shared_from_this needs later. Without a
                // `loaded_` handler no advert is made at all.
                loaded_(std::make_shared<Ad>(state_));
            }
            return;
        }
        const std::string error = "no advert to fill the request";
        state_->Record({{"step", "load-failed"}, {"error", error}});
        if (failed_) {
            failed_(error);
        }
    }

private:
    std::shared_ptr<State> state_;
    Loaded loaded_;
    Failed failed_;
};

SimRewardedAds::SimRewardedAds(EffectRecorder& effects, AdsMode mode, RewardReport report)
    : state_(std::make_shared<State>()) {
    state_->effects = &effects;
    state_->mode = mode;
    state_->report = report;
}

// A late reward still to come holds its advert, and the advert the state: both go with the
// service.
SimRewardedAds::~SimRewardedAds() {
    state_->lateReward.reset();
}

std::unique_ptr<RewardedAdLoader> SimRewardedAds::CreateLoader() {
    return std::make_unique<Loader>(state_);
}

void SimRewardedAds::FrameEnded() {
    ++state_->framesEnded;
    // With `lateSince` 5, the call that raises the count to 6 does nothing and the one that raises
    // it to 7 delivers. A load the reward handler asks for gets the current count, so it cannot
    // complete in this same call.
    if (state_->lateReward && state_->mode != AdsMode::Manual &&
        state_->framesEnded >= state_->lateSince + 2) {
        DeliverLateReward();
    }
    if (state_->mode == AdsMode::Manual || state_->pending == nullptr ||
        state_->framesEnded < state_->pendingSince + 2) {
        return;
    }
    // The delay comes on top of the two frames: with a delay of 1 second and a request at 10.0,
    // the load completes at the first frame end where the clock reads 11.0 or more. CompleteLoad
    // called by the host skips both waits.
    if (state_->clock && state_->clock() < state_->pendingSinceTime + state_->loadDelay) {
        return;
    }
    CompleteLoad(state_->mode == AdsMode::Auto);
}

void SimRewardedAds::SetLoadDelay(double seconds, std::function<double()> clock) {
    state_->loadDelay = seconds;
    state_->clock = std::move(clock);
    // A load asked for earlier may have no usable start time from this clock, so its delay is
    // counted from now.
    if (state_->pending != nullptr && state_->clock) {
        state_->pendingSinceTime = state_->clock();
    }
}

bool SimRewardedAds::CompleteLoad(bool ok) {
    if (state_->pending == nullptr) {
        return false;
    }
    // The listener hears the outcome before the handlers run, so outcomes that those handlers
    // bring about are heard after it.
    state_->Tell(ok ? "loaded" : "load-failed");
    state_->pending->Complete(ok);
    return true;
}

// The game may drop the advert from inside its own handlers; it lives until they are done.
bool SimRewardedAds::Watch() {
    return Watch(state_->report);
}

bool SimRewardedAds::Watch(RewardReport report) {
    if (state_->showing == nullptr) {
        return false;
    }
    const auto keep = state_->showing->shared_from_this();
    switch (report) {
        case RewardReport::Once:
            state_->Tell("watched");
            keep->Watched(1);
            break;
        case RewardReport::Twice:
            state_->Tell("watched-twice");
            keep->Watched(2);
            break;
        case RewardReport::Late:
            state_->Tell("watched-late");
            keep->Watched(0);
            // Owning the advert here keeps it alive for the reward even if the game lets go of it
            // on dismissal.
            state_->lateReward = keep;
            state_->lateSince = state_->framesEnded;
            break;
    }
    return true;
}

bool SimRewardedAds::DeliverLateReward() {
    if (!state_->lateReward) {
        return false;
    }
    state_->Tell("late-reward");
    // The slot is emptied before the handler runs, so one late reward is delivered once; the
    // temporary pointer keeps the advert alive until the call returns.
    std::exchange(state_->lateReward, nullptr)->Rewarded();
    return true;
}

bool SimRewardedAds::Close() {
    if (state_->showing == nullptr) {
        return false;
    }
    state_->Tell("closed");
    // Holds the advert through its own handlers, which may release the game's last reference to
    // it.
    const auto keep = state_->showing->shared_from_this();
    keep->Closed();
    return true;
}

bool SimRewardedAds::FailShow() {
    if (state_->showing == nullptr) {
        return false;
    }
    state_->Tell("failed-to-show");
    const auto keep = state_->showing->shared_from_this();
    keep->FailedToShow();
    return true;
}

bool SimRewardedAds::LoadPending() const {
    return state_->pending != nullptr;
}

bool SimRewardedAds::Showing() const {
    return state_->showing != nullptr;
}

AdsMode SimRewardedAds::mode() const {
    return state_->mode;
}

void SimRewardedAds::SetOutcomeListener(OutcomeListener listener) {
    state_->outcomes = std::move(listener);
}

}  // namespace lumika
