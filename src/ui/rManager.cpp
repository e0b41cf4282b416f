#include "ui/rManager.h"

#include <optional>

#include "platform/Engine.h"

namespace lumika {

ComponentType rManager::Describe() {
    return ComponentTypeBuilder<rManager>("rManager")
        .ReadOnlyField("_playReviewInfo",
                       [](const rManager& c) { return c._playReviewInfo != nullptr; })
        .Build();
}

void rManager::Start() {
    StartSequence(RequestAndLaunch());
}

// The completions arrive on later frames through the client this object owns; destroying
// the object drops the client, and with it any answer still to come.
Sequence rManager::RequestAndLaunch() {
    _reviewManager = engine().storeReview().CreateClient();
    struct Requested {
        int error = 0;
        std::shared_ptr<ReviewClient::Ticket> ticket;
    };
    auto requested = std::make_shared<std::optional<Requested>>();
    _reviewManager->RequestReviewFlow(
        [requested](int error, std::shared_ptr<ReviewClient::Ticket> ticket) {
            *requested = Requested{error, std::move(ticket)};
        });
    co_await WaitUntil([requested] { return requested->has_value(); });
    if ((*requested)->error != 0) {
        co_return;
    }
    _playReviewInfo = (*requested)->ticket;
    auto launched = std::make_shared<bool>(false);
    _reviewManager->LaunchReviewFlow(_playReviewInfo, [launched](int) { *launched = true; });
    co_await WaitUntil([launched] { return *launched; });
    _playReviewInfo = nullptr;
}

}  // namespace lumika
