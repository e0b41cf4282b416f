#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Calendar arithmetic on ticks: 100 ns since 0001-01-01 00:00:00, proleptic Gregorian, the
// unit every clock and saved moment of the game counts in.
namespace lumika {

// 100 ns ticks since 0001-01-01T00:00:00, the format the save files use.
inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// The last moment a tick value can name: 9999-12-31 23:59:59.9999999.
inline constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
// The widest UTC offset a clock takes: ±23:59.
inline constexpr int kMaxUtcOffsetMinutes = 23 * 60 + 59;

struct CivilTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int64_t subTicks = 0;  // ticks within the second, 0..kTicksPerSecond-1

    bool operator==(const CivilTime&) const = default;
};

// True for a real calendar moment in years 1..9999 (no 30 February, no 24:00).
bool IsValidCivil(const CivilTime& time);
// Exact for any valid CivilTime; fields out of range give an unspecified value.
int64_t TicksFromCivil(const CivilTime& time);
// Exact for ticks in [0, kMaxTicks].
CivilTime CivilFromTicks(int64_t ticks);

// Reads exactly `count` ASCII digits at `pos` into `out` (at most 9, so the value fits);
// false, with `out` untouched, when the text is shorter or any of them is not a digit.
bool ReadFixedDigits(std::string_view text, size_t pos, size_t count, int& out);

// "yyyy-MM-dd HH:mm:ss" with `separator` between the date and the time, zero padded, 24 h.
// Below a second is dropped.
std::string FormatCivilSeconds(int64_t ticks, char separator);
// "yyyy-MM-ddTHH:mm:ss", the form ParseIsoLocal reads (Time.h).
std::string FormatIsoLocal(int64_t localTicks);

}  // namespace lumika
