#pragma once

#include <cstdint>

namespace lumika {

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

// An absence another component keeps in public fields (the welcome-back gifts do), read
// where they stand so every read sees its latest measurement.
class FieldAbsence final : public Absence {
public:
    FieldAbsence(const bool& updated, const int32_t& minutes, const int32_t& hours)
        : updated_(updated), minutes_(minutes), hours_(hours) {}

    bool IsDatesUpdated() const override { return updated_; }
    int32_t MinutesDifferenceInt() const override { return minutes_; }
    int32_t HoursDifferenceInt() const override { return hours_; }

private:
    const bool& updated_;
    const int32_t& minutes_;
    const int32_t& hours_;
};

}  // namespace lumika
