/*
 * Converts moments between ticks and the two texts the save holds. The last-seen form stores UTC
 * ticks in a marked 64-bit integer and needs an offset both ways; the shop form is a plain local
 * date without one. Both readers return nullopt for text they can't accept, so callers must handle
 * a save with a bad date.
 */
#include "state/GameDates.h"

#include <charconv>

#include "platform/Time.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {
// The local-time marker of the last-seen text and the mask of its 62 tick bits.
constexpr uint64_t kLocalKindBit = uint64_t{1} << 63;
constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;
}  // namespace

std::string EncodeLastSeen(int64_t localTicks, int utcOffsetMinutes) {
    // 10:00 at offset 120 is stored as 08:00 UTC; read back at offset 60 it gives 09:00.
    const int64_t utcTicks = localTicks - int64_t{utcOffsetMinutes} * kTicksPerMinute;
    // Bit 63 is the sign bit, so the signed number is negative.
    const uint64_t bits = (static_cast<uint64_t>(utcTicks) & kTicksMask) | kLocalKindBit;
    return std::to_string(static_cast<int64_t>(bits));
}

std::optional<int64_t> DecodeLastSeen(std::string_view text, int utcOffsetMinutes) {
    int64_t stored = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, stored);
    // A number too big for 64 bits sets the error; text after the digits leaves ptr short of the
    // end.
    if (error != std::errc{} || ptr != end || text.empty()) {
        return std::nullopt;
    }
    // Drops the top two bits whatever they hold, so a number without the marker is read as well.
    const auto utcTicks = static_cast<int64_t>(static_cast<uint64_t>(stored) & kTicksMask);
    const int64_t localTicks = utcTicks + int64_t{utcOffsetMinutes} * kTicksPerMinute;
    // The local value is checked too, as the offset can push a moment near either end out of
    // range.
    if (utcTicks > kMaxTicks || localTicks < 0 || localTicks > kMaxTicks) {
        return std::nullopt;
    }
    return localTicks;
}

void SaveLastSeen(Prefs& prefs, const WallClock& clock) {
    keys::sysString.Set(prefs, EncodeLastSeen(clock.LocalTicks(), clock.UtcOffsetMinutes()));
}

std::string FormatShopDate(int64_t localTicks) {
    return FormatCivilSeconds(localTicks, ' ');
}

std::optional<int64_t> ParseShopDate(std::string_view text) {
    // yyyy-MM-dd is 10 characters, yyyy-MM-dd HH:mm:ss is 19.
    if (text.size() != 10 && text.size() != 19) {
        return std::nullopt;
    }
    CivilTime t;
    if (!ReadFixedDigits(text, 0, 4, t.year) || text[4] != '-' ||
        !ReadFixedDigits(text, 5, 2, t.month) || text[7] != '-' ||
        !ReadFixedDigits(text, 8, 2, t.day)) {
        return std::nullopt;
    }
    // A date alone skips this, and the time fields keep their initial values.
    if (text.size() == 19 && (text[10] != ' ' || !ReadFixedDigits(text, 11, 2, t.hour) ||
                              text[13] != ':' || !ReadFixedDigits(text, 14, 2, t.minute) ||
                              text[16] != ':' || !ReadFixedDigits(text, 17, 2, t.second))) {
        return std::nullopt;
    }
    // Digits in the right places can still name no real date, such as month 13.
    if (!IsValidCivil(t)) {
        return std::nullopt;
    }
    return TicksFromCivil(t);
}

}  // namespace lumika
