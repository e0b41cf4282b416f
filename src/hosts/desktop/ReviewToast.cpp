/*
 * Shows a toast for kSeconds after a review launch: the listener only raises a flag, and the next
 * Update that finds the toast shows it and starts its time.
 */
#include "hosts/desktop/ReviewToast.h"

#include "platform/scene/Scene.h"
#include "services/sim/SimStoreReview.h"

namespace lumika {

namespace {
constexpr const char* kToast = "ReviewThanksToast";
}

ReviewToast::ReviewToast(SimStoreReview& review, Scene& scene) : scene_(scene) {
    review.SetLaunchListener([this] { launched_ = true; });
}

void ReviewToast::Update(double now) {
    GameObject* toast = scene_.Find(kToast);
    if (toast == nullptr) {
        // A launch stays pending here until the scene has the toast.
        return;
    }
    if (launched_) {
        launched_ = false;
        shownAt_ = now;
        toast->SetActive(true);
    }
    // A negative time means not showing; a toast shown at 10.0 goes at 12.5.
    if (shownAt_ >= 0 && now >= shownAt_ + kSeconds) {
        shownAt_ = -1;
        toast->SetActive(false);
    }
}

}  // namespace lumika
