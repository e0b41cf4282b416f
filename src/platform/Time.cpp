#include "platform/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "platform/Calendar.h"

namespace lumika {

namespace {

[[noreturn]] void BadOffset(std::string_view text) {
    throw std::invalid_argument("bad UTC offset '" + std::string(text) +
                                "', expected +HH:MM or -HH:MM");
}

}  // namespace

void FrameClock::Advance(double dt) {
    ++frameCount_;
    time_ += dt;
    deltaTime_ = dt;
}

namespace {

// The UTC moments a clock holds under an offset: both its UTC and local time in the calendar.
int64_t LowestUtc(int offsetMinutes) {
    return std::max<int64_t>(0, -int64_t{offsetMinutes} * kTicksPerMinute);
}
int64_t HighestUtc(int offsetMinutes) {
    return std::min<int64_t>(kMaxTicks, kMaxTicks - int64_t{offsetMinutes} * kTicksPerMinute);
}

// Seconds across the whole calendar; a step beyond that cannot end inside it.
constexpr double kCalendarSeconds = static_cast<double>(kMaxTicks / kTicksPerSecond + 1);

}  // namespace

bool WallClock::Holds(int64_t utcTicks, int utcOffsetMinutes) {
    return std::abs(utcOffsetMinutes) <= kMaxUtcOffsetMinutes &&
           utcTicks >= LowestUtc(utcOffsetMinutes) && utcTicks <= HighestUtc(utcOffsetMinutes);
}

void WallClock::SetUtc(int64_t utcTicks) {
    utcTicks_ = std::clamp(utcTicks, LowestUtc(utcOffsetMinutes_), HighestUtc(utcOffsetMinutes_));
    subTickRemainder_ = 0.0;
}

void WallClock::SetLocal(int64_t localTicks) {
    // Clamped first, so the subtraction stays far from the int64 limits.
    SetUtc(std::clamp<int64_t>(localTicks, 0, kMaxTicks) -
           int64_t{utcOffsetMinutes_} * kTicksPerMinute);
}

void WallClock::SetUtcOffsetMinutes(int minutes) {
    utcOffsetMinutes_ = std::clamp(minutes, -kMaxUtcOffsetMinutes, kMaxUtcOffsetMinutes);
    utcTicks_ = std::clamp(utcTicks_, LowestUtc(utcOffsetMinutes_), HighestUtc(utcOffsetMinutes_));
}

bool WallClock::TryAdvanceSeconds(double seconds) {
    if (!std::isfinite(seconds) || std::abs(seconds) > kCalendarSeconds) {
        return false;
    }
    // Whole seconds are added exactly; only the fraction goes through floating point.
    const double wholeSeconds = std::trunc(seconds);
    const double ticks =
        (seconds - wholeSeconds) * static_cast<double>(kTicksPerSecond) + subTickRemainder_;
    // Steps such as 1/60 s are not exact in binary, so a sum a hair below a whole tick
    // counts as that tick; otherwise 60 frames would add up to 1 s minus a tick.
    const double nearest = std::round(ticks);
    const double wholeTicks = std::abs(ticks - nearest) < 1e-6 ? nearest : std::floor(ticks);
    // Both parts are below the calendar's span in ticks, so neither sum leaves int64.
    const int64_t reached = utcTicks_ + static_cast<int64_t>(wholeSeconds) * kTicksPerSecond +
                            static_cast<int64_t>(wholeTicks);
    if (!Holds(reached, utcOffsetMinutes_)) {
        return false;
    }
    utcTicks_ = reached;
    subTickRemainder_ = ticks - wholeTicks;
    return true;
}

void WallClock::AdvanceSeconds(double seconds) {
    if (std::isfinite(seconds) && !TryAdvanceSeconds(seconds)) {
        SetUtc(seconds > 0 ? kMaxTicks : 0);
    }
}

WallClock WallClock::FromSystem() {
    WallClock clock;
    clock.SyncToSystem();
    return clock;
}

void WallClock::SyncToSystem() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    SetUtcOffsetMinutes(
        localtime_r(&seconds, &local) != nullptr ? static_cast<int>(local.tm_gmtoff / 60) : 0);
    SetUtc(kUnixEpochTicks + std::chrono::floor<Ticks>(now.time_since_epoch()).count());
}

int32_t Random::Range(int32_t lo, int32_t hiExclusive) {
    if (hiExclusive <= lo) {
        return lo;
    }
    const uint64_t span =
        static_cast<uint64_t>(static_cast<int64_t>(hiExclusive) - static_cast<int64_t>(lo));
    // Draws below 2^64 mod span would make the low values more likely; redraw them.
    const uint64_t rejectBelow = (0 - span) % span;
    uint64_t draw = engine_();
    while (draw < rejectBelow) {
        draw = engine_();
    }
    return static_cast<int32_t>(static_cast<int64_t>(lo) + static_cast<int64_t>(draw % span));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(engine_() >> 40) * 0x1.0p-24f;
}

int ParseUtcOffset(std::string_view text) {
    if (text == "Z") {
        return 0;
    }
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) {
        BadOffset(text);
    }
    int hours = 0;
    int minutes = 0;
    if (!ReadFixedDigits(text, 1, 2, hours)) {
        BadOffset(text);
    }
    size_t pos = 3;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (pos == text.size()) {
            BadOffset(text);
        }
    }
    if (pos < text.size()) {
        if (!ReadFixedDigits(text, pos, 2, minutes) || pos + 2 != text.size()) {
            BadOffset(text);
        }
    }
    if (hours > 23 || minutes > 59) {
        BadOffset(text);
    }
    const int total = hours * 60 + minutes;
    return text[0] == '-' ? -total : total;
}

std::string FormatUtcOffset(int minutes) {
    const long long magnitude = std::llabs(static_cast<long long>(minutes));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%c%02lld:%02lld", minutes < 0 ? '-' : '+', magnitude / 60,
                  magnitude % 60);
    return buffer;
}

std::optional<int64_t> ParseIsoLocal(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS
    constexpr size_t kBaseLength = 19;
    if (text.size() < kBaseLength || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    CivilTime t;
    if (!ReadFixedDigits(text, 0, 4, t.year) || !ReadFixedDigits(text, 5, 2, t.month) ||
        !ReadFixedDigits(text, 8, 2, t.day) || !ReadFixedDigits(text, 11, 2, t.hour) ||
        !ReadFixedDigits(text, 14, 2, t.minute) || !ReadFixedDigits(text, 17, 2, t.second)) {
        return std::nullopt;
    }

    if (text.size() > kBaseLength) {
        const size_t digits = text.size() - kBaseLength - 1;
        if (text[kBaseLength] != '.' || digits < 1 || digits > 7) {
            return std::nullopt;
        }
        int fraction = 0;
        if (!ReadFixedDigits(text, kBaseLength + 1, digits, fraction)) {
            return std::nullopt;
        }
        t.subTicks = fraction;
        for (size_t i = digits; i < 7; ++i) {
            t.subTicks *= 10;
        }
    }
    if (!IsValidCivil(t)) {
        return std::nullopt;
    }
    return TicksFromCivil(t);
}

}  // namespace lumika
