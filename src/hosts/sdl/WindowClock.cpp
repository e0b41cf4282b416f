/*
 * Sets a wall clock from the system's on each Sync, moved by a shift fixed at construction, so a
 * chosen start time runs on at the system's pace.
 */
#include "hosts/sdl/WindowClock.h"

namespace lumika {

WindowClock::WindowClock(std::optional<int64_t> startUtcTicks, std::optional<int> utcOffsetMinutes,
                         const WallClock& systemAtStart)
    : offset_(utcOffsetMinutes) {
    if (startUtcTicks) {
        shift_ = *startUtcTicks - systemAtStart.UtcTicks();
    }
}

void WindowClock::Sync(WallClock& clock, const WallClock& system) const {
    clock.SetUtcOffsetMinutes(offset_.value_or(system.UtcOffsetMinutes()));
    clock.SetUtc(system.UtcTicks() + shift_.value_or(0));
}

}  // namespace lumika
