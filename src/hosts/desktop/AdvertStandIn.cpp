/*
 * Times an advert from the first Observe that finds it showing, and uses that time to decide
 * whether closing it reports a full watch or an early close.
 */
#include "hosts/desktop/AdvertStandIn.h"

#include <cmath>

#include "services/sim/SimRewardedAds.h"

namespace lumika {

void AdvertStandIn::Observe(double now) {
    if (!ads_.Showing()) {
        shownAt_.reset();
    } else if (!shownAt_) {
        shownAt_ = now;
    }
}

bool AdvertStandIn::Up() const {
    return ads_.Showing();
}

int AdvertStandIn::SecondsLeft(double now) const {
    // Rounds up: shown at 10.0, at 12.3 there are 2.7 seconds left, given as 3.
    const double left = kCountdownSeconds - (shownAt_ ? now - *shownAt_ : 0.0);
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left));
}

void AdvertStandIn::Close(double now) {
    Observe(now);
    if (!Up()) {
        return;
    }
    // Must be read before the reset, because without a start time SecondsLeft gives the full 5.
    const bool watched = SecondsLeft(now) == 0;
    shownAt_.reset();
    if (watched) {
        ads_.Watch();
    } else {
        ads_.Close();
    }
}

std::optional<std::string> AdvertStandIn::Tap(Vec2 point, double now) {
    Observe(now);
    if (!Up()) {
        return std::nullopt;
    }
    const float dx = point.x - kCloseCentre.x;
    const float dy = point.y - kCloseCentre.y;
    if (dx * dx + dy * dy <= kCloseReach * kCloseReach) {
        Close(now);
        return "AdvertClose";
    }
    return "AdvertCard";
}

}  // namespace lumika
