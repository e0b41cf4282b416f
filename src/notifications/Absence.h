#pragma once

#include <cstdint>

namespace lumika {

class Prefs;
class WallClock;

// How long the player was away before the latest resume, measured by whoever keeps the
// last-seen time. The free letters wait for a fresh measurement and then read it.
class Absence {
public:
    virtual ~Absence() = default;
    // The values below belong to this resume (false from a pause until they are measured).
    virtual bool IsDatesUpdated() const = 0;
    // Whole minutes and whole hours away; negative when the clock went back.
    virtual int32_t MinutesDifferenceInt() const = 0;
    virtual int32_t HoursDifferenceInt() const = 0;
};

// The absence since the last-seen time "sysString", measured on resume. Stands in while no
// other measurement is handed to the notifications.
class LastSeenAbsence final : public Absence {
public:
    void Paused() { fresh_ = false; }
    // A missing or unreadable last-seen time counts as no absence.
    void Resumed(const Prefs& prefs, const WallClock& clock);

    bool IsDatesUpdated() const override { return fresh_; }
    int32_t MinutesDifferenceInt() const override { return minutes_; }
    int32_t HoursDifferenceInt() const override { return hours_; }

private:
    bool fresh_ = false;
    int32_t minutes_ = 0;
    int32_t hours_ = 0;
};

}  // namespace lumika
