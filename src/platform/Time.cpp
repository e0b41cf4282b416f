#include "platform/Time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace lumika {

namespace {

// Days from 1970-01-01 to 0001-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kDaysBeforeUnixEpoch = kUnixEpochTicks / kTicksPerDay;

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date. Counts in 400-year eras that start
// on March 1st so the leap day falls at the end of each year.
int64_t DaysFromCivil(int year, int month, int day) {
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
    const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Reads exactly `count` ASCII digits at `pos`.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& out) {
    if (pos + count > text.size()) {
        return false;
    }
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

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

void WallClock::SetUtc(int64_t utcTicks) {
    utcTicks_ = utcTicks;
    subTickRemainder_ = 0.0;
}

void WallClock::SetLocal(int64_t localTicks) {
    SetUtc(localTicks - utcOffsetMinutes_ * kTicksPerMinute);
}

void WallClock::AdvanceSeconds(double seconds) {
    if (!std::isfinite(seconds)) {
        return;
    }
    // Whole seconds are added exactly; only the fraction goes through floating point.
    const double wholeSeconds = std::trunc(seconds);
    const double ticks =
        (seconds - wholeSeconds) * static_cast<double>(kTicksPerSecond) + subTickRemainder_;
    // Steps such as 1/60 s are not exact in binary, so a sum a hair below a whole tick
    // counts as that tick; otherwise 60 frames would add up to 1 s minus a tick.
    const double nearest = std::round(ticks);
    const double wholeTicks = std::abs(ticks - nearest) < 1e-6 ? nearest : std::floor(ticks);
    subTickRemainder_ = ticks - wholeTicks;
    utcTicks_ +=
        static_cast<int64_t>(wholeSeconds) * kTicksPerSecond + static_cast<int64_t>(wholeTicks);
}

WallClock WallClock::FromSystem() {
    WallClock clock;
    clock.SyncToSystem();
    return clock;
}

void WallClock::SyncToSystem() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    const auto now = std::chrono::system_clock::now();
    SetUtc(kUnixEpochTicks + std::chrono::floor<Ticks>(now.time_since_epoch()).count());

    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (localtime_r(&seconds, &local) != nullptr) {
        utcOffsetMinutes_ = static_cast<int>(local.tm_gmtoff / 60);
    } else {
        utcOffsetMinutes_ = 0;
    }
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
    if (!ReadDigits(text, 1, 2, hours)) {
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
        if (!ReadDigits(text, pos, 2, minutes) || pos + 2 != text.size()) {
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
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) ||
        !ReadDigits(text, 8, 2, day) || !ReadDigits(text, 11, 2, hour) ||
        !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second)) {
        return std::nullopt;
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }

    int64_t fractionTicks = 0;
    if (text.size() > kBaseLength) {
        const size_t digits = text.size() - kBaseLength - 1;
        if (text[kBaseLength] != '.' || digits < 1 || digits > 7) {
            return std::nullopt;
        }
        int fraction = 0;
        if (!ReadDigits(text, kBaseLength + 1, digits, fraction)) {
            return std::nullopt;
        }
        fractionTicks = fraction;
        for (size_t i = digits; i < 7; ++i) {
            fractionTicks *= 10;
        }
    }

    const int64_t days = DaysFromCivil(year, month, day) + kDaysBeforeUnixEpoch;
    const int64_t seconds = static_cast<int64_t>(hour) * 3600 + minute * 60 + second;
    return days * kTicksPerDay + seconds * kTicksPerSecond + fractionTicks;
}

}  // namespace lumika
