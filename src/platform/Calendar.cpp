/*
 * Converts between tick counts and calendar dates in integer arithmetic, and writes moments as
 * text. Both directions pass through a day number whose years start on 1 March, which puts the
 * leap day at the end of a year and lets one formula serve every month. The time of day is split
 * off first and handled by plain division. The conversions do not check their input, so unchecked
 * fields should go through IsValidCivil first.
 */
#include "platform/Calendar.h"

#include <cstdio>

namespace lumika {

namespace {

constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
// Days from 0000-03-01 (where the shifted-year algorithm counts from) to 0001-01-01.
constexpr int64_t kDaysMarchZeroToYearOne = 306;
// 400 years of 365 days and 97 leap days: 146,000 + 97.
constexpr int64_t kDaysPer400Years = 146'097;

// C++ division rounds toward zero, which would put days before the start in the wrong era: -1 /
// 400 is 0, but FloorDiv gives -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table, so it must already be 1 to 12.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 0001-01-01, counting years from March so the leap day falls last.
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // January and February belong to the March-based year that began the year before.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    // (153 * m + 2) / 5 is the number of days before month m, with March as 0: April gives 31, May
    // gives 61.
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 0001-01-01 the shifted year is 0 and the day of the era 306, so the result is 0.
    return era * kDaysPer400Years + dayOfEra - kDaysMarchZeroToYearOne;
}

void CivilFromDays(int64_t days, CivilTime& out) {
    days += kDaysMarchZeroToYearOne;
    const int64_t era = FloorDiv(days, kDaysPer400Years);
    const int64_t dayOfEra = days - era * kDaysPer400Years;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverse of the month formula above: day 30 gives 152 / 153 = 0, March, and day 31 gives 157
    // / 153 = 1, April.
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    out.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    out.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    out.year = static_cast<int>(yearOfEra + era * 400 + (out.month <= 2 ? 1 : 0));
}

}  // namespace

bool ReadFixedDigits(std::string_view text, size_t pos, size_t count, int& out) {
    // Compares by subtraction because pos + count could wrap around.
    if (pos > text.size() || count > text.size() - pos) {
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

bool IsValidCivil(const CivilTime& time) {
    // The month test must stand before DaysInMonth, whose table it guards.
    return time.year >= 1 && time.year <= 9999 && time.month >= 1 && time.month <= 12 &&
           time.day >= 1 && time.day <= DaysInMonth(time.year, time.month) && time.hour >= 0 &&
           time.hour <= 23 && time.minute >= 0 && time.minute <= 59 && time.second >= 0 &&
           time.second <= 59 && time.subTicks >= 0 && time.subTicks < kTicksPerSecond;
}

int64_t TicksFromCivil(const CivilTime& time) {
    return DaysFromCivil(time.year, time.month, time.day) * kTicksPerDay +
           time.hour * kTicksPerHour + time.minute * kTicksPerMinute +
           time.second * kTicksPerSecond + time.subTicks;
}

CivilTime CivilFromTicks(int64_t ticks) {
    CivilTime out;
    // Rounding down keeps the rest at zero or more even for negative ticks: -1 tick is day -1 at
    // 23:59:59.
    const int64_t days = FloorDiv(ticks, kTicksPerDay);
    int64_t rest = ticks - days * kTicksPerDay;
    CivilFromDays(days, out);
    out.hour = static_cast<int>(rest / kTicksPerHour);
    rest %= kTicksPerHour;
    out.minute = static_cast<int>(rest / kTicksPerMinute);
    rest %= kTicksPerMinute;
    out.second = static_cast<int>(rest / kTicksPerSecond);
    out.subTicks = rest % kTicksPerSecond;
    return out;
}

std::string FormatCivilSeconds(int64_t ticks, char separator) {
    const CivilTime t = CivilFromTicks(ticks);
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d%c%02d:%02d:%02d",
                                     t.year, t.month, t.day, separator, t.hour, t.minute, t.second);
    return std::string(buffer, static_cast<size_t>(length));
}

std::string FormatIsoLocal(int64_t localTicks) {
    return FormatCivilSeconds(localTicks, 'T');
}

}  // namespace lumika
