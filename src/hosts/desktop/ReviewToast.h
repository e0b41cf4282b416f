#pragma once

namespace lumika {

class Scene;
class SimStoreReview;

// The desktop has no store to rate the game in, so when the game launches the review flow it
// thanks the player instead: the scene's "ReviewThanksToast" shows for a few seconds.
class ReviewToast {
public:
    static constexpr double kSeconds = 2.5;

    ReviewToast(SimStoreReview& review, Scene& scene);
    // Hides the toast once its time is up; call every frame with the frame time.
    void Update(double now);

private:
    Scene& scene_;
    bool launched_ = false;
    double shownAt_ = -1;
};

}  // namespace lumika
