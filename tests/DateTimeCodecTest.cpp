/*
 * Pins the conversions between a moment counted in ticks, its calendar fields, and the two text
 * forms it is stored in. The calendar conversions are checked first, against known moments and day
 * by day, and the later tests lean on them for expected values. The last-seen text holds a moment
 * in UTC, so it takes a zone offset in minutes both ways. The shop date has no zone and stops at
 * whole seconds. Malformed text must give nullopt from both parsers, and a refused digit read must
 * leave its output alone.
 */
#include "state/GameDates.h"

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace lumika {
namespace {

constexpr int64_t kHour = 3600 * kTicksPerSecond;

TEST(DateTimeCodecTest, KnownMomentsConvertBothWays) {
    struct Case {
        CivilTime civil;
        int64_t ticks;
    };
    // Tick 0 is the first instant of year 1, and the last row is the final tick before year 10000.
    // 2000 and 1600 divide by 400 and so keep their 29 February, unlike 1900. The seventh field is
    // the part below a second, in ticks.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 1, 0, 0, 0, 0}, kUnixEpochTicks},
        {{2024, 3, 1, 9, 0, 0, 0}, 638'448'804'000'000'000},
        {{2000, 2, 29, 12, 34, 56, 1'234'567}, 630'874'244'961'234'567},
        {{1900, 3, 1, 0, 0, 0, 0}, 599'317'056'000'000'000},  // 1900 has no 29 February
        {{1600, 2, 29, 23, 59, 59, 0}, 504'646'847'990'000'000},
        {{9999, 12, 31, 23, 59, 59, 9'999'999}, kMaxTicks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(TicksFromCivil(c.civil), c.ticks);
        EXPECT_EQ(CivilFromTicks(c.ticks), c.civil);
    }
}

// Walks every day of years 1..9999: the calendar must advance one day at a time.
TEST(DateTimeCodecTest, EveryDayFollowsThePreviousOne) {
    CivilTime previous = CivilFromTicks(0);
    // Day 0 is the starting value of previous, so the walk begins at day 1. The bound tests
    // midnight; adding 13 hours still stays in range, because kMaxTicks is the end of the last
    // day.
    for (int64_t day = 1; day * kTicksPerDay <= kMaxTicks; ++day) {
        const int64_t ticks = day * kTicksPerDay + 13 * kHour;
        const CivilTime civil = CivilFromTicks(ticks);
        ASSERT_TRUE(IsValidCivil(civil)) << ticks;
        ASSERT_EQ(TicksFromCivil(civil), ticks);
        ASSERT_EQ(civil.hour, 13);
        // A step may move on by a day, into the first of the next month, or from 31 December to 1
        // January. Any other pair means that a day was skipped or repeated.
        const bool nextDay = civil.year == previous.year && civil.month == previous.month &&
                             civil.day == previous.day + 1;
        const bool nextMonth =
            civil.year == previous.year && civil.month == previous.month + 1 && civil.day == 1;
        const bool nextYear = civil.year == previous.year + 1 && civil.month == 1 &&
                              civil.day == 1 && previous.month == 12 && previous.day == 31;
        ASSERT_TRUE(nextDay || nextMonth || nextYear)
            << previous.year << "-" << previous.month << "-" << previous.day << " then "
            << civil.year << "-" << civil.month << "-" << civil.day;
        previous = civil;
    }
    EXPECT_EQ(previous.year, 9999);
}

TEST(DateTimeCodecTest, LastSeenWorkedExample) {
    // 1 March 2024 12:00 at UTC+3 is 09:00 UTC.
    const int64_t local = TicksFromCivil({2024, 3, 1, 12, 0, 0, 0});
    // The text is the UTC tick count minus 2^63, that is, with the top bit set: 638448804000000000
    // - 9223372036854775808 = -8584923232854775808.
    const std::string text = EncodeLastSeen(local, 180);
    EXPECT_EQ(text, "-8584923232854775808");
    EXPECT_EQ(DecodeLastSeen(text, 180), local);
    EXPECT_EQ(DecodeLastSeen(text, 0), TicksFromCivil({2024, 3, 1, 9, 0, 0, 0}));
}

TEST(DateTimeCodecTest, LastSeenIsTheSameMomentInAnotherZone) {
    const int64_t writtenLocal = TicksFromCivil({2023, 12, 31, 23, 30, 15, 4'321});
    const std::string text = EncodeLastSeen(writtenLocal, 180);
    EXPECT_EQ(text.front(), '-');
    // 23:30:15 at UTC+3 is 20:30:15 UTC. Read at UTC+5 it is 01:30:15 the next day, two hours
    // later; at UTC-5:30 it is 15:00:15, eight and a half hours earlier. The 4321 odd ticks must
    // survive.
    EXPECT_EQ(DecodeLastSeen(text, 300), writtenLocal + 2 * kHour);
    EXPECT_EQ(DecodeLastSeen(text, -330), writtenLocal - 8 * kHour - 30 * 60 * kTicksPerSecond);
}

TEST(DateTimeCodecTest, LastSeenRejectsWhatIsNotAWholeNumber) {
    // The long run of nines does not fit 64 bits and must be refused rather than clamped. A
    // leading space, a plus sign and trailing text are refused too.
    for (const char* text : {"", "-", "abc", "-8584923232854775808x", " -8584923232854775808",
                             "1.5", "-99999999999999999999", "+5"}) {
        EXPECT_EQ(DecodeLastSeen(text, 0), std::nullopt) << text;
    }
}

TEST(DateTimeCodecTest, ShopDateExamples) {
    // A date without a time reads as midnight.
    EXPECT_EQ(ParseShopDate("2000-12-16"), TicksFromCivil({2000, 12, 16, 0, 0, 0, 0}));
    const int64_t newYear = TicksFromCivil({2000, 1, 1, 1, 0, 0, 0});
    EXPECT_EQ(FormatShopDate(newYear), "2000-01-01 01:00:00");
    EXPECT_EQ(ParseShopDate("2000-01-01 01:00:00"), newYear);
    // Below a second is not kept.
    EXPECT_EQ(FormatShopDate(newYear + kTicksPerSecond - 1), "2000-01-01 01:00:00");
}

TEST(DateTimeCodecTest, ShopDateRoundTrips) {
    const CivilTime moments[] = {
        {2024, 2, 29, 23, 59, 59, 0},
        {1, 1, 1, 0, 0, 0, 0},
        {9999, 12, 31, 23, 59, 59, 0},
        {1999, 12, 31, 7, 5, 9, 0},
    };
    for (const CivilTime& moment : moments) {
        const int64_t ticks = TicksFromCivil(moment);
        const std::string text = FormatShopDate(ticks);
        // Each field is padded with zeros, so year 1 comes out as 0001 and the length stays 19.
        EXPECT_EQ(text.size(), 19u) << text;
        EXPECT_EQ(ParseShopDate(text), ticks) << text;
    }
}

TEST(DateTimeCodecTest, ShopDateRejectsOtherForms) {
    for (const char* text : {
             "",
             "2000-13-01",
             "2000-00-10",
             "2001-02-29",
             "2000-02-30",
             "2000-04-31",
             "0000-01-01",
             "2000-1-01",
             "2000/01/01",
             "2000-01-01T01:00:00",
             "2000-01-01 1:00:00",
             "2000-01-01 01:00",
             "2000-01-01 01:00:00 ",
             "2000-01-01 24:00:00",
             "2000-01-01 23:60:00",
             "2000-01-01 23:59:60",
             "+200-01-01",
             "2000-01-01 01:00:00.5",
         }) {
        EXPECT_EQ(ParseShopDate(text), std::nullopt) << text;
    }
}

TEST(DateTimeCodecTest, ReadFixedDigitsTakesExactlyTheWidthAsked) {
    struct Case {
        const char* text;
        size_t pos;
        size_t count;
        std::optional<int> value;  // nullopt: refused
    };
    // The text is 7 characters long: 3 digits from position 5 run past its end, and position 8
    // already lies beyond it. Signs and spaces do not count as digits.
    const Case cases[] = {
        {"2024-03", 0, 4, 2024},
        {"2024-03", 5, 2, 3},
        {"0000", 0, 4, 0},
        {"1234567", 0, 7, 1'234'567},
        {"2024-03", 5, 3, std::nullopt},
        {"2024-03", 8, 1, std::nullopt},
        {"20a4", 0, 4, std::nullopt},
        {"-1", 0, 2, std::nullopt},
        {" 12", 0, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.pos));
        // No row expects -7, so finding it afterwards shows that a refused read wrote nothing.
        int out = -7;
        EXPECT_EQ(ReadFixedDigits(c.text, c.pos, c.count, out), c.value.has_value());
        EXPECT_EQ(out, c.value.value_or(-7));
    }
}

}  // namespace
}  // namespace lumika
