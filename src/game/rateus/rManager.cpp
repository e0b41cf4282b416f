#include "game/rateus/rManager.h"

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
// the object drops the client, and with it any answer still to come. The answers are kept in
// members, which the waits read.
Sequence rManager::RequestAndLaunch() {
    _reviewManager = engine().storeReview().CreateClient();
    _reviewManager->RequestReviewFlow(
        [this](int error, std::shared_ptr<ReviewClient::Ticket> ticket) {
            requestError_ = error;
            _playReviewInfo = std::move(ticket);
        });
    co_await WaitUntil([this] { return requestError_.has_value(); });
    if (*requestError_ != 0) {
        _playReviewInfo = nullptr;
        co_return;
    }
    _reviewManager->LaunchReviewFlow(_playReviewInfo, [this](int) { launched_ = true; });
    co_await WaitUntil([this] { return launched_; });
    _playReviewInfo = nullptr;
}

}  // namespace lumika
