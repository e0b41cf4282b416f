/*
 * Keeps a game clock in step with the system's, ahead or behind by a shift fixed at construction.
 */
#include "hosts/desktop/WindowClock.h"

#include <cmath>

namespace lumika {

WindowClock::WindowClock(std::optional<int64_t> startUtcTicks, std::optional<int> utcOffsetMinutes,
                         const WallClock& systemAtStart)
    : offset_(utcOffsetMinutes) {
    if (startUtcTicks) {
        shift_ = *startUtcTicks - systemAtStart.UtcTicks();
    }
}

void WindowClock::Sync(WallClock& clock, const WallClock& system, double toleranceSeconds) const {
    // Set before the tolerance is looked at, so a change of zone arrives even when the time is
    // left alone.
    clock.SetUtcOffsetMinutes(offset_.value_or(system.UtcOffsetMinutes()));
    const int64_t target = system.UtcTicks() + shift_.value_or(0);
    const double off = static_cast<double>(target - clock.UtcTicks()) / kTicksPerSecond;
    if (std::abs(off) > toleranceSeconds || toleranceSeconds == 0) {
        clock.SetUtc(target);
    }
}

}  // namespace lumika
