/*
 * Simulates the store's review flow as a queue of waiting steps. Clients record each request or
 * launch and append it to the shared State; Answer takes the first one of a kind, tells the
 * outcome listener, records the effect and runs the step's callback. FrameEnded drives Answer in
 * auto mode, and the Complete methods drive it for the host. The clients share ownership of State,
 * so it outlives the SimStoreReview while one of them remains, but the recorder is a plain pointer
 * and must outlive them all.
 */
#include "services/sim/SimStoreReview.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/Effects.h"

namespace lumika {

namespace {

class SimTicket final : public ReviewClient::Ticket {};

}  // namespace

struct SimStoreReview::State {
    EffectRecorder* effects = nullptr;
    ReviewMode mode = ReviewMode::Auto;
    uint64_t framesEnded = 0;
    std::function<void()> launchListener;
    OutcomeListener outcomes;

    // One step waiting for the store, in the order asked.
    struct Waiting {
        // Used just to find a client's steps when it is destroyed.
        const Client* client = nullptr;
        // The value of framesEnded when the step was asked for.
        uint64_t since = 0;
        ReviewClient::Requested requested;  // set for a request
        ReviewClient::Launched launched;    // set for a launch
    };
    std::vector<Waiting> waiting;

    void Record(nlohmann::json fields) { effects->Record({"review", std::move(fields)}); }

    // Takes the first waiting step of the kind, if any (and, in auto mode, only one asked
    // before this frame).
    std::optional<Waiting> Take(bool request, bool dueOnly) {
        const auto it = std::find_if(waiting.begin(), waiting.end(), [&](const Waiting& w) {
            // The kind is told by which callback is set. A step asked at framesEnded 5 is not due
            // when its own frame ends (5 + 1 < 6 fails) but is at the next end (5 + 1 < 7).
            return (request == static_cast<bool>(w.requested)) &&
                   (!dueOnly || w.since + 1 < framesEnded);
        });
        if (it == waiting.end()) {
            return std::nullopt;
        }
        // Moved out before the erase, which destroys the element and invalidates the iterator.
        Waiting taken = std::move(*it);
        waiting.erase(it);
        return taken;
    }

    bool Answer(bool request, bool dueOnly, int error) {
        // The step leaves the queue before any callback runs, so a callback may ask for new steps
        // or destroy its client without disturbing this one.
        auto step = Take(request, dueOnly);
        if (!step) {
            return false;
        }
        if (outcomes) {
            outcomes(!request     ? nlohmann::json{{"review", "launched"}}
                     : error != 0 ? nlohmann::json{{"review", "error"}, {"code", error}}
                                  : nlohmann::json{{"review", "ticket"}});
        }
        if (request) {
            if (error != 0) {
                Record({{"step", "error"}, {"error", error}});
                step->requested(error, nullptr);
            } else {
                Record({{"step", "ticket"}});
                step->requested(0, std::make_shared<SimTicket>());
            }
        } else {
            Record({{"step", "launched"}});
            step->launched(0);
        }
        return true;
    }
};

class SimStoreReview::Client final : public ReviewClient {
public:
    explicit Client(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~Client() override {
        // Without this, a later answer would call back on behalf of a client that is gone.
        std::erase_if(state_->waiting,
                      [this](const State::Waiting& w) { return w.client == this; });
    }

    void RequestReviewFlow(Requested done) override {
        state_->Record({{"step", "request"}});
        state_->waiting.push_back({this, state_->framesEnded, std::move(done), {}});
    }

    void LaunchReviewFlow(std::shared_ptr<Ticket> /*ticket*/, Launched done) override {
        state_->Record({{"step", "launch"}});
        state_->waiting.push_back({this, state_->framesEnded, {}, std::move(done)});
        // Called after the step is queued, so the listener can already complete the launch.
        if (state_->launchListener) {
            state_->launchListener();
        }
    }

private:
    std::shared_ptr<State> state_;
};

SimStoreReview::SimStoreReview(EffectRecorder& effects, ReviewMode mode)
    : state_(std::make_shared<State>()) {
    state_->effects = &effects;
    state_->mode = mode;
}

SimStoreReview::~SimStoreReview() = default;

std::unique_ptr<ReviewClient> SimStoreReview::CreateClient() {
    return std::make_unique<Client>(state_);
}

void SimStoreReview::FrameEnded() {
    ++state_->framesEnded;
    if (state_->mode != ReviewMode::Auto) {
        return;
    }
    // Answers every due step, requests before launches. A step asked by a callback in this loop
    // has the current framesEnded as its `since`, so it is not due yet and the loop ends.
    while (state_->Answer(true, true, 0) || state_->Answer(false, true, 0)) {
    }
}

void SimStoreReview::SetLaunchListener(std::function<void()> listener) {
    state_->launchListener = std::move(listener);
}

bool SimStoreReview::CompleteRequest(int error) {
    // Takes the oldest request even if it was asked in this frame; an error of 0 grants a ticket.
    return state_->Answer(true, false, error);
}

bool SimStoreReview::CompleteLaunch() {
    return state_->Answer(false, false, 0);
}

ReviewMode SimStoreReview::mode() const {
    return state_->mode;
}

void SimStoreReview::SetOutcomeListener(OutcomeListener listener) {
    state_->outcomes = std::move(listener);
}

}  // namespace lumika
