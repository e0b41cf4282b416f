#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "platform/Calendar.h"

namespace lumika {

// Frame time: advanced by the host once per frame, never read from the device clock.
class FrameClock {
public:
    double Time() const { return time_; }
    double DeltaTime() const { return deltaTime_; }
    // Frames begun so far; 0 before the first Advance.
    uint64_t FrameCount() const { return frameCount_; }

    // Begins a new frame that lasts `dt` seconds.
    void Advance(double dt);

private:
    double time_ = 0.0;
    double deltaTime_ = 0.0;
    uint64_t frameCount_ = 0;
};

// The device's calendar clock. Held as a value so the simulator and tests can set it;
// the real game syncs it from the system. It stays within the calendar: its UTC and its local
// time both lie in 0001-01-01 … 9999-12-31 (ticks 0 … kMaxTicks), so no arithmetic on it
// overflows and every date text the game writes has four year digits.
class WallClock {
public:
    int64_t UtcTicks() const { return utcTicks_; }
    int64_t LocalTicks() const { return utcTicks_ + int64_t{utcOffsetMinutes_} * kTicksPerMinute; }
    int UtcOffsetMinutes() const { return utcOffsetMinutes_; }

    // Whether a clock can stand at this UTC moment under this offset (at most ±23:59).
    static bool Holds(int64_t utcTicks, int utcOffsetMinutes);

    // The setters stop at the nearest moment the clock holds; callers that must refuse a
    // moment instead ask Holds first.
    void SetUtc(int64_t utcTicks);
    // Sets the clock so that LocalTicks() == localTicks under the current offset.
    void SetLocal(int64_t localTicks);
    // The UTC moment stays; the offset is cut to ±23:59.
    void SetUtcOffsetMinutes(int minutes);

    // Exact to the tick over many small steps: the part below one tick is carried over.
    // Stops at the ends of the calendar; a step that is not a number is ignored.
    void AdvanceSeconds(double seconds);
    // The same step, taken only when the moment reached is one the clock holds; false, and
    // the clock unchanged, otherwise (the driver's `clock +S`).
    bool TryAdvanceSeconds(double seconds);

    static WallClock FromSystem();
    void SyncToSystem();

    // The part of a tick the small steps have carried so far; with UtcTicks, all a recording
    // needs to set the clock again exactly where it stood.
    double SubTick() const { return subTickRemainder_; }
    void Restore(int64_t utcTicks, double subTick) {
        SetUtc(utcTicks);
        subTickRemainder_ = subTick;
    }

private:
    int64_t utcTicks_ = kUnixEpochTicks;
    int utcOffsetMinutes_ = 0;
    double subTickRemainder_ = 0.0;
};

// The engine's generator. The mapping from engine output to values is our own, so a seed
// replays the same run with any standard library.
class Random {
public:
    explicit Random(uint64_t seed) : engine_(seed) {}

    void Seed(uint64_t seed) { engine_.seed(seed); }
    // Uniform in [lo, hiExclusive); lo when the range is empty.
    int32_t Range(int32_t lo, int32_t hiExclusive);
    // Uniform in [0, 1).
    float Value();

private:
    std::mt19937_64 engine_;
};

// "+03:00", "-05:30", "+0530", "+03" or "Z" to minutes east of UTC.
// Throws std::invalid_argument on anything else.
int ParseUtcOffset(std::string_view text);
// Minutes east of UTC to "+03:00" / "-05:30".
std::string FormatUtcOffset(int minutes);
// "2024-03-01T12:00:00" (optionally with up to 7 fraction digits) to ticks; no zone designator.
// nullopt when malformed or not a real calendar moment.
std::optional<int64_t> ParseIsoLocal(std::string_view text);

}  // namespace lumika
