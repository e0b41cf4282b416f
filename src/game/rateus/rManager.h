#pragma once

#include <memory>
#include <optional>

#include "platform/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/sdk/StoreReview.h"

namespace lumika {

// One request of the store's in-app review flow, on an object made for it: on its first frame
// it asks for a review ticket and, when the store gives one, launches the flow with it. The
// store decides whether the player sees anything; a failed request ends quietly.
class rManager : public Component {
public:
    static ComponentType Describe();

    void Start() override;

    std::unique_ptr<ReviewClient> _reviewManager;
    std::shared_ptr<ReviewClient::Ticket> _playReviewInfo;

private:
    Sequence RequestAndLaunch();

    std::optional<int> requestError_;  // the request's answer, once it came
    bool launched_ = false;
};

}  // namespace lumika
