/*
 * Measures the time away at a resume from the saved last-seen time and the local clock; when no
 * saved time decodes, both counts are 0 and the measurement still counts as fresh.
 */
#include "notifications/Absence.h"

#include <algorithm>
#include <limits>

#include "platform/DateTimeCodec.h"
#include "platform/Time.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

int32_t Clamped(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

void LastSeenAbsence::Resumed(const Prefs& prefs, const WallClock& clock) {
    const auto lastSeen = DecodeLastSeen(keys::sysString.Get(prefs), clock.UtcOffsetMinutes());
    // Truncated toward zero, so a clock set back gives negative values.
    const int64_t away = lastSeen ? clock.LocalTicks() - *lastSeen : 0;
    minutes_ = Clamped(away / kTicksPerMinute);
    // Divided from the ticks on its own: 119 minutes away give 1 hour.
    hours_ = Clamped(away / (60 * kTicksPerMinute));
    fresh_ = true;
}

}  // namespace lumika
