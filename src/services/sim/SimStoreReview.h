#pragma once

#include <functional>
#include <memory>

#include "platform/sdk/StoreReview.h"
#include "services/sim/OutcomeListener.h"

namespace lumika {

class EffectRecorder;

// When the simulated store answers. Auto: a request gets a ticket, and a launch completes, at
// the end of the frame after the one that asked. Manual: when the host says (the driver's
// `review ticket|error N|done`).
enum class ReviewMode { Auto, Manual };

// The store's in-app review flow of the simulator. Every step is a "review" effect:
// {"step": "request"}, "ticket", "error" (with "error"), "launch", "launched". A client that
// goes away takes its unanswered steps with it.
class SimStoreReview final : public StoreReview {
public:
    SimStoreReview(EffectRecorder& effects, ReviewMode mode);
    ~SimStoreReview() override;

    std::unique_ptr<ReviewClient> CreateClient() override;

    // The end of a frame: in auto mode, steps asked for in an earlier frame complete.
    void FrameEnded();
    // Runs when the game launches the flow (where a real store may show its rating dialog).
    void SetLaunchListener(std::function<void()> listener);

    // What the host can do; false when nothing is waiting for it.
    bool CompleteRequest(int error);
    bool CompleteLaunch();

    ReviewMode mode() const;
    // Hears every answer of the store: a ticket, an error, a launch completed.
    void SetOutcomeListener(OutcomeListener listener);

private:
    struct State;
    class Client;
    std::shared_ptr<State> state_;
};

}  // namespace lumika
