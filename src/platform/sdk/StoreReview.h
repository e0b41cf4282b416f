#pragma once

#include <functional>
#include <memory>

namespace lumika {

// The app store's in-app review flow: first a flow is requested, which completes with a
// ticket, then the flow is launched with that ticket. Completions run later, on the main
// thread; an error code of 0 means none.
class ReviewClient {
public:
    class Ticket {
    public:
        virtual ~Ticket() = default;
    };
    using Requested = std::function<void(int error, std::shared_ptr<Ticket> ticket)>;
    using Launched = std::function<void(int error)>;

    virtual ~ReviewClient() = default;
    virtual void RequestReviewFlow(Requested done) = 0;
    virtual void LaunchReviewFlow(std::shared_ptr<Ticket> ticket, Launched done) = 0;
};

class StoreReview {
public:
    virtual ~StoreReview() = default;
    virtual std::unique_ptr<ReviewClient> CreateClient() = 0;
};

}  // namespace lumika
