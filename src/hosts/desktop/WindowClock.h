#pragma once

#include <cstdint>
#include <optional>

#include "platform/Time.h"

namespace lumika {

// The window's wall clock: the system's; or, when the command line set the time (--now) or
// the zone (--utc-offset), the system's running on from that moment in that zone, so a tester
// can start the game three days after the last play and see what a player would.
class WindowClock {
public:
    WindowClock(std::optional<int64_t> startUtcTicks, std::optional<int> utcOffsetMinutes,
                const WallClock& systemAtStart);

    // Sets `clock` from the system's clock of this moment; when it is off by no more than
    // `toleranceSeconds`, leaves it where the frames have moved it (a recorded run's clock
    // moves with its frames, and only a real jump is one of its inputs).
    void Sync(WallClock& clock, const WallClock& system, double toleranceSeconds = 0) const;

private:
    std::optional<int64_t> shift_;  // how far the clock runs ahead of the system, in ticks
    std::optional<int> offset_;
};

}  // namespace lumika
