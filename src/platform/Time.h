#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace lumika {

// 100 ns ticks since 0001-01-01T00:00:00, the format the save files use.
inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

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
// the real game syncs it from the system.
class WallClock {
public:
    int64_t UtcTicks() const { return utcTicks_; }
    int64_t LocalTicks() const { return utcTicks_ + utcOffsetMinutes_ * kTicksPerMinute; }
    int UtcOffsetMinutes() const { return utcOffsetMinutes_; }

    void SetUtc(int64_t utcTicks);
    // Sets the clock so that LocalTicks() == localTicks under the current offset.
    void SetLocal(int64_t localTicks);
    void SetUtcOffsetMinutes(int minutes) { utcOffsetMinutes_ = minutes; }

    // Exact to the tick over many small steps: the part below one tick is carried over.
    void AdvanceSeconds(double seconds);

    static WallClock FromSystem();
    void SyncToSystem();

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
