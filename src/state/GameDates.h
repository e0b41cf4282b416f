#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Calendar.h"
#include "platform/Time.h"

// The two text forms the save keeps moments in, and the one writer of the last-seen moment.
namespace lumika {

class Prefs;

// The "last seen" text: the moment in UTC with the local-time marker bit set, written as a
// signed 64-bit integer (so it always starts with '-'). Read with the offset in force at
// reading time, so a player who changed time zone sees the same moment on the new clock.
std::string EncodeLastSeen(int64_t localTicks, int utcOffsetMinutes);
// nullopt when the text is not a whole number or names no moment in years 1..9999.
std::optional<int64_t> DecodeLastSeen(std::string_view text, int utcOffsetMinutes);
// "sysString" now: the moment the absences (the gifts, the free letters) count from.
void SaveLastSeen(Prefs& prefs, const WallClock& clock);

// The shop block time: "yyyy-MM-dd HH:mm:ss", zero padded, 24 h, no culture.
// Below a second is dropped.
std::string FormatShopDate(int64_t localTicks);
// Accepts exactly "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd" (midnight); nullopt otherwise.
std::optional<int64_t> ParseShopDate(std::string_view text);

}  // namespace lumika
