/*
 * Pins down the program's time and random-number primitives by exact expected values. Calendar
 * time is a count of 100 ns ticks from the start of year 1, and local time is UTC plus an offset
 * in minutes; the clock, the offset text and the ISO parser are all checked against that one
 * scale. Many tests walk a table of cases and label failures with the case. Each test builds its
 * own objects, so their order does not matter; the one piece of shared state touched is the
 * process's TZ variable, which a scope guard puts back.
 */
#include "platform/Time.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lumika {
namespace {

TEST(FrameClockTest, EachAdvanceBeginsAFrame) {
    FrameClock clock;
    EXPECT_EQ(clock.FrameCount(), 0u);
    EXPECT_EQ(clock.Time(), 0.0);
    EXPECT_EQ(clock.DeltaTime(), 0.0);

    // Steps of 0.25 and 0.5 are exact in binary. Time is their sum, 0.75, while DeltaTime holds
    // just the latest step.
    clock.Advance(0.25);
    clock.Advance(0.5);
    EXPECT_EQ(clock.FrameCount(), 2u);
    EXPECT_DOUBLE_EQ(clock.Time(), 0.75);
    EXPECT_DOUBLE_EQ(clock.DeltaTime(), 0.5);
}

TEST(WallClockTest, LocalTimeFollowsTheOffset) {
    WallClock clock;
    clock.SetUtc(kUnixEpochTicks);
    clock.SetUtcOffsetMinutes(180);
    // An offset change leaves UTC alone and shifts the local time: 180 minutes east puts local
    // three hours ahead.
    EXPECT_EQ(clock.LocalTicks(), kUnixEpochTicks + 3 * 60 * kTicksPerMinute);

    // Setting the local time keeps the offset and moves UTC.
    clock.SetLocal(kUnixEpochTicks);
    EXPECT_EQ(clock.UtcOffsetMinutes(), 180);
    EXPECT_EQ(clock.UtcTicks(), kUnixEpochTicks - 180 * kTicksPerMinute);

    clock.SetUtcOffsetMinutes(-330);
    EXPECT_EQ(clock.LocalTicks(), clock.UtcTicks() - 330 * kTicksPerMinute);
}

// A frame of 1/60 s is 166,666.67 ticks, so cutting each step to whole ticks would lose 40 ticks a
// second, or 24,000 over the 36,000-step case. The exact totals hold only if the clock carries the
// fraction from one step to the next, backwards as well as forwards.
TEST(WallClockTest, SmallStepsAddUpToTheTick) {
    struct Case {
        double step;
        int steps;
        int64_t expectedTicks;
    };
    const std::vector<Case> cases = {
        {1.0 / 60.0, 60, kTicksPerSecond},      {1.0 / 60.0, 60 * 60 * 10, 600 * kTicksPerSecond},
        {1.0 / 3.0, 3, kTicksPerSecond},        {0.1, 10, kTicksPerSecond},
        {1.0 / 7.0, 7, kTicksPerSecond},        {0.00000005, 4, 2},  // half a tick per step
        {86400.0 * 365, 1, 365 * kTicksPerDay}, {-1.0 / 60.0, 60, -kTicksPerSecond},
    };
    for (const Case& c : cases) {
        WallClock clock;
        clock.SetUtc(kUnixEpochTicks);
        for (int i = 0; i < c.steps; ++i) {
            clock.AdvanceSeconds(c.step);
        }
        EXPECT_EQ(clock.UtcTicks() - kUnixEpochTicks, c.expectedTicks)
            << c.steps << " steps of " << c.step;
    }
}

TEST(WallClockTest, SettingTheClockDropsTheCarriedFraction) {
    WallClock clock;
    clock.SetUtc(0);
    clock.AdvanceSeconds(0.00000009);  // 0.9 tick carried
    clock.SetUtc(1000);
    // Half a tick on its own does not reach the next tick. Had the 0.9 survived SetUtc, the sum of
    // 1.4 would have given 1001.
    clock.AdvanceSeconds(0.00000005);
    EXPECT_EQ(clock.UtcTicks(), 1000);
}

// Whatever it is told, the clock's UTC and local time stay within years 1 to 9999, so nothing
// overflows (a jump of 1e20 s used to be undefined behaviour).
TEST(WallClockTest, StaysWithinTheCalendar) {
    // East of UTC the local time reaches the calendar's end first, so UTC must stop three hours
    // short of kMaxTicks. West of it the local time reaches zero first, so UTC can go no lower
    // than three hours.
    constexpr int64_t kThreeHours = 180 * kTicksPerMinute;
    struct Case {
        const char* label;
        int offset;
        // A plain function pointer is enough because the lambdas capture nothing; each works on
        // the clock it is handed.
        void (*move)(WallClock&);
        int64_t utc;  // where it stands then
    };
    const Case cases[] = {
        {"far forward", 0, [](WallClock& c) { c.AdvanceSeconds(1e20); }, kMaxTicks},
        {"far back", 0, [](WallClock& c) { c.AdvanceSeconds(-1e20); }, 0},
        {"far forward, east", 180, [](WallClock& c) { c.AdvanceSeconds(1e20); },
         kMaxTicks - kThreeHours},
        {"far back, west", -180, [](WallClock& c) { c.AdvanceSeconds(-1e20); }, kThreeHours},
        {"one second past the end", 0,
         [](WallClock& c) {
             // Starts half a second before the end, so a step of one ordinary second overshoots
             // and must stop at the limit.
             c.SetUtc(kMaxTicks - kTicksPerSecond / 2);
             c.AdvanceSeconds(1);
         },
         kMaxTicks},
        {"not a number", 0, [](WallClock& c) { c.AdvanceSeconds(std::nan("")); }, kUnixEpochTicks},
        {"set past the end, east", 180, [](WallClock& c) { c.SetUtc(INT64_MAX); },
         kMaxTicks - kThreeHours},
        {"local set before the start, west", -180, [](WallClock& c) { c.SetLocal(INT64_MIN); },
         kThreeHours},
        {"local set past the end, east", 180, [](WallClock& c) { c.SetLocal(INT64_MAX); },
         kMaxTicks - kThreeHours},
        {"offset beyond a day at the end", 0,
         [](WallClock& c) {
             c.SetUtc(kMaxTicks);
             // Both values give way here: the offset is cut to kMaxUtcOffsetMinutes, and UTC then
             // moves back by that much so that the local time still fits.
             c.SetUtcOffsetMinutes(INT32_MAX);
         },
         kMaxTicks - kMaxUtcOffsetMinutes * kTicksPerMinute},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WallClock clock;
        // The offset goes in before the move, so the limits the move meets are already those of
        // the shifted local time.
        clock.SetUtcOffsetMinutes(c.offset);
        clock.SetUtc(kUnixEpochTicks);
        c.move(clock);
        EXPECT_EQ(clock.UtcTicks(), c.utc);
        EXPECT_TRUE(WallClock::Holds(clock.UtcTicks(), clock.UtcOffsetMinutes()));
        EXPECT_GE(clock.LocalTicks(), 0);
        EXPECT_LE(clock.LocalTicks(), kMaxTicks);
    }
}

// Where AdvanceSeconds stops at the limit, TryAdvanceSeconds returns false and leaves the clock
// untouched.
TEST(WallClockTest, TryAdvanceRefusesAStepOutOfTheCalendar) {
    WallClock clock;
    clock.SetUtcOffsetMinutes(180);
    clock.SetUtc(kUnixEpochTicks);
    // 4e11 and -1e11 seconds are 4e18 and -1e18 ticks, which fit in 64 bits, so a check for
    // integer overflow alone would let them through; they fail because they leave years 1 to 9999.
    for (const double step : {1e20, -1e20, 4e11, -1e11, std::nan(""), double{INFINITY}}) {
        SCOPED_TRACE(step);
        EXPECT_FALSE(clock.TryAdvanceSeconds(step));
        EXPECT_EQ(clock.UtcTicks(), kUnixEpochTicks);
    }
    EXPECT_TRUE(clock.TryAdvanceSeconds(-1e10));  // about 317 years back: still in it
    EXPECT_EQ(clock.UtcTicks(), kUnixEpochTicks - int64_t{10'000'000'000} * kTicksPerSecond);
    // The ends: the local time may reach them exactly, not a tick past.
    EXPECT_TRUE(WallClock::Holds(kMaxTicks - 180 * kTicksPerMinute, 180));
    EXPECT_FALSE(WallClock::Holds(kMaxTicks - 180 * kTicksPerMinute + 1, 180));
    EXPECT_TRUE(WallClock::Holds(180 * kTicksPerMinute, -180));
    EXPECT_FALSE(WallClock::Holds(180 * kTicksPerMinute - 1, -180));
    // The moment itself is mid-calendar; the offset alone is out of range, and that is enough to
    // refuse the pair.
    EXPECT_FALSE(WallClock::Holds(kUnixEpochTicks, kMaxUtcOffsetMinutes + 1));
}

// Runs with a fixed POSIX TZ and restores the process's zone afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once setenv changes the variable.
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        setenv("TZ", zone, 1);
        // Makes the C library reread TZ; the destructor does the same after restoring it.
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty when TZ was not set at all, which must be restored by unsetting it rather than by an
    // empty value.
    std::optional<std::string> old_;
};

// The system clock to a microsecond, as ticks.
int64_t SystemTicks() {
    // The cast drops anything below a microsecond, and one microsecond is 10 ticks.
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks +
           std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count() * 10;
}

TEST(WallClockTest, SystemClockGivesUtcTicksAndTheLocalOffset) {
    struct Case {
        const char* zone;
        int offsetMinutes;
    };
    // POSIX zone strings count hours west of Greenwich as positive, so "MSK-3" is 180 minutes east
    // and "XXX+5:30" is 330 west.
    for (const Case& c : {Case{"UTC0", 0}, Case{"MSK-3", 180}, Case{"XXX+5:30", -330}}) {
        ScopedTimeZone zone(c.zone);
        const int64_t before = SystemTicks();
        WallClock clock = WallClock::FromSystem();
        // SystemTicks rounds down to a microsecond while the clock may read finer, so the bound is
        // widened by 10 ticks: a reading of 57 ticks is cut to 50, and 57 still lies below 60.
        const int64_t after = SystemTicks() + 10;
        EXPECT_GE(clock.UtcTicks(), before) << c.zone;
        EXPECT_LT(clock.UtcTicks(), after) << c.zone;
        EXPECT_EQ(clock.UtcOffsetMinutes(), c.offsetMinutes) << c.zone;

        // Moves both the time and the offset well away from the truth, so the checks below pass
        // only if SyncToSystem rewrites both.
        clock.SetUtc(0);
        clock.SetUtcOffsetMinutes(999);
        clock.SyncToSystem();
        EXPECT_GE(clock.UtcTicks(), before) << c.zone;
        EXPECT_EQ(clock.UtcOffsetMinutes(), c.offsetMinutes) << c.zone;
    }
}

TEST(RandomTest, RangeStaysWithinBoundsAndReachesEveryValue) {
    Random random(7);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 2000; ++i) {
        const int32_t v = random.Range(-2, 3);
        // These must stop the test at once, since a value out of bounds would index outside `seen`
        // below.
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ++seen[static_cast<size_t>(v + 2)];
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        // Five values share 2000 draws, about 400 each; 300 leaves room for chance yet catches a
        // lopsided spread. The fixed seed makes the outcome repeatable.
        EXPECT_GT(seen[i], 300) << "value " << static_cast<int>(i) - 2;
    }
}

TEST(RandomTest, EmptyOrSingleRangeGivesTheLowerBound) {
    Random random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    // Bounds in reverse order count as an empty range and also give the first argument.
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(9, 10), 9);
}

TEST(RandomTest, WidestRangeDoesNotOverflow) {
    Random random(3);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 100; ++i) {
        // The width of this range, 2^32 − 1, does not fit in an int32_t, so computing it in 32-bit
        // signed arithmetic would overflow. The upper bound stays exclusive even here.
        const int32_t v = random.Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
        sawNegative = sawNegative || v < 0;
        sawPositive = sawPositive || v > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

TEST(RandomTest, ValueIsInTheUnitInterval) {
    Random random(11);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // About 100 of the 10,000 draws should fall in each outer hundredth, so missing either end
    // would mean the values do not fill the interval.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST(RandomTest, SameSeedReplaysTheSameRun) {
    Random a(123);
    Random b(456);
    // Seeding again must wipe out the state left by 456. Range and Value then alternate, so the
    // two generators have to agree across both kinds of draw.
    b.Seed(123);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        ASSERT_EQ(a.Value(), b.Value());
    }
    Random c(124);
    Random d(123);
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        same += c.Range(0, 1000) == d.Range(0, 1000) ? 1 : 0;
    }
    // Different seeds may still agree by chance, about once in 1000 draws, so a few matches are
    // tolerated.
    EXPECT_LT(same, 10);
}

// Saved replays depend on these numbers: a change here breaks every recorded run.
TEST(RandomTest, SeedFortyTwoGivesTheKnownSequence) {
    Random random(42);
    std::vector<int32_t> ranges;
    for (int i = 0; i < 10; ++i) {
        ranges.push_back(random.Range(0, 100));
    }
    std::vector<float> values;
    // Taken from the same generator after the ten ranges, so the order of the two loops is part of
    // the expected sequence.
    for (int i = 0; i < 3; ++i) {
        values.push_back(random.Value());
    }
    const std::vector<int32_t> expectedRanges = {6, 24, 50, 62, 81, 28, 36, 44, 50, 57};
    // Nine significant digits identify a float exactly, which is why the comparison below needs no
    // tolerance.
    const std::vector<float> expectedValues = {0.0123827457f, 0.523705542f, 0.685271263f};
    EXPECT_EQ(ranges, expectedRanges);
    EXPECT_EQ(values, expectedValues);
}

// The sign covers hours and minutes together: "-05:30" is −(5 × 60 + 30) = −330. The colon and the
// minutes may be left out, and "Z" means zero.
TEST(UtcOffsetTest, ParsesSignedHoursAndMinutes) {
    struct Case {
        const char* text;
        int minutes;
    };
    const std::vector<Case> cases = {
        {"+03:00", 180}, {"-05:30", -330}, {"+00:00", 0}, {"-00:00", 0},   {"Z", 0},
        {"+05:45", 345}, {"+0530", 330},   {"-08", -480}, {"+14:00", 840}, {"-12:00", -720},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseUtcOffset(c.text), c.minutes) << c.text;
    }
}

// Malformed text throws, unlike ParseIsoLocal, which returns nullopt. Fields need two digits,
// minutes stop at 59, and neither trailing characters nor a lower-case "z" is accepted.
TEST(UtcOffsetTest, RejectsMalformedOffsets) {
    for (const char* text : {"", "03:00", "+3:00", "+03:0", "+03:", "+03:60", "+24:00", "+03:00 ",
                             "++03:00", "+03-00", "UTC", "+0a:00", "z"}) {
        EXPECT_THROW(ParseUtcOffset(text), std::invalid_argument) << '"' << text << '"';
    }
}

TEST(UtcOffsetTest, FormatsWithSignAndTwoDigitFields) {
    struct Case {
        int minutes;
        const char* text;
    };
    // −30 is the awkward case: its hour field is zero, so the minus must come from the whole
    // offset and not from the hours.
    for (const Case& c : {Case{180, "+03:00"}, Case{-330, "-05:30"}, Case{0, "+00:00"},
                          Case{345, "+05:45"}, Case{-30, "-00:30"}, Case{-720, "-12:00"}}) {
        EXPECT_EQ(FormatUtcOffset(c.minutes), c.text);
        EXPECT_EQ(ParseUtcOffset(FormatUtcOffset(c.minutes)), c.minutes);
    }
}

// Up to seven fractional digits count as tenths, hundredths and so on down to one tick: ".5" adds
// 5,000,000 ticks and ".0000001" adds one. The 2000 and 2024 cases cover leap days.
TEST(IsoLocalTest, ParsesCalendarMomentsToTicks) {
    struct Case {
        const char* text;
        int64_t ticks;
    };
    const std::vector<Case> cases = {
        {"0001-01-01T00:00:00", 0},
        {"1970-01-01T00:00:00", kUnixEpochTicks},
        {"1970-01-02T00:00:01", kUnixEpochTicks + kTicksPerDay + kTicksPerSecond},
        {"2024-03-01T12:00:00", 638'448'912'000'000'000},
        {"2024-02-29T00:00:00",
         638'448'912'000'000'000 - kTicksPerDay - 12 * 3600 * kTicksPerSecond},
        {"2000-02-29T23:59:59", 630'874'655'990'000'000},
        {"1969-12-31T23:59:59", kUnixEpochTicks - kTicksPerSecond},
        {"9999-12-31T23:59:59", 3'155'378'975'990'000'000},
        {"2024-03-01T12:00:00.5", 638'448'912'005'000'000},
        {"2024-03-01T12:00:00.0000001", 638'448'912'000'000'001},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseIsoLocal(c.text), std::optional<int64_t>(c.ticks)) << c.text;
    }
}

// No zone suffix is accepted, since the text is local time. An eighth fractional digit would be
// finer than a tick, and 1900 has no 29 February because century years are leap only when
// divisible by 400.
TEST(IsoLocalTest, RejectsMalformedOrImpossibleMoments) {
    for (const char* text : {
             "",
             "2024-03-01",
             "2024-03-01 12:00:00",
             "2024-03-01T12:00",
             "2024-03-01T12:00:00Z",
             "2024-03-01T12:00:00+03:00",
             "2024-03-01T12:00:00.",
             "2024-03-01T12:00:00.12345678",
             "2024-3-01T12:00:00",
             "2024-03-01T1a:00:00",
             "0000-01-01T00:00:00",
             "2024-00-10T00:00:00",
             "2024-13-01T00:00:00",
             "2024-04-31T00:00:00",
             "2023-02-29T00:00:00",
             "1900-02-29T00:00:00",
             "2024-01-00T00:00:00",
             "2024-03-01T24:00:00",
             "2024-03-01T12:60:00",
             "2024-03-01T12:00:60",
         }) {
        EXPECT_EQ(ParseIsoLocal(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace lumika
