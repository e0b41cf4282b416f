#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Time.h"

// Calendar arithmetic on ticks (100 ns since 0001-01-01 00:00:00, proleptic Gregorian) and
// the two text encodings the save data keeps moments in. kTicksPerSecond, kUnixEpochTicks and
// kMaxTicks come from platform/Time.h.
namespace lumika {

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

// The "last seen" text: the moment in UTC with the local-time marker bit set, written as a
// signed 64-bit integer (so it always starts with '-'). Read with the offset in force at
// reading time, so a player who changed time zone sees the same moment on the new clock.
std::string EncodeLastSeen(int64_t localTicks, int utcOffsetMinutes);
// nullopt when the text is not a whole number or names no moment in years 1..9999.
std::optional<int64_t> DecodeLastSeen(std::string_view text, int utcOffsetMinutes);

// The shop block time: "yyyy-MM-dd HH:mm:ss", zero padded, 24 h, no culture.
// Below a second is dropped.
std::string FormatShopDate(int64_t localTicks);
// Accepts exactly "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd" (midnight); nullopt otherwise.
std::optional<int64_t> ParseShopDate(std::string_view text);

// "yyyy-MM-ddTHH:mm:ss", the form ParseIsoLocal reads (Time.h). Below a second is dropped.
std::string FormatIsoLocal(int64_t localTicks);

}  // namespace lumika
