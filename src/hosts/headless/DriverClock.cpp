// The device's clock, time zone and internet.

#include "hosts/headless/Driver.h"

#include <cmath>
#include <stdexcept>

#include "hosts/headless/DriverText.h"
#include "platform/Engine.h"

namespace lumika {

using nlohmann::json;
using namespace driver;

namespace {

constexpr const char* kInUtcAndLocal = ", in UTC or in local time";

// `clock +S` / `clock -S`.
json MoveClock(WallClock& clock, std::string_view args) {
    double seconds = 0;
    // std::from_chars accepts a leading minus but no leading plus, so only '+' is cut off: "+90"
    // is read as 90, while "-90" goes in whole. RunClock has already checked that args is not
    // empty, which args[0] relies on.
    const std::string_view number = args[0] == '+' ? args.substr(1) : args;
    // from_chars also reads "inf" and "nan" as numbers, so a parse that succeeds still has to be
    // tested for being finite.
    if (!ParseNumber(number, seconds) || !std::isfinite(seconds)) {
        return Fail("usage: clock +SECONDS");
    }
    if (!clock.TryAdvanceSeconds(seconds)) {
        return Fail("clock " + std::string(args) + " would leave 0001-01-01 … 9999-12-31" +
                    kInUtcAndLocal);
    }
    return Ok();
}

// `clock set ISO`.
json SetClock(WallClock& clock, std::string_view value) {
    const auto local = ParseIsoLocal(value);
    if (!local) {
        return Fail("usage: clock set YYYY-MM-DDTHH:MM:SS");
    }
    const int offset = clock.UtcOffsetMinutes();
    // Local time less the offset is UTC: 12:00 at +180 minutes is checked as 09:00. The check
    // comes before SetLocal, so a refused time leaves the clock as it was.
    if (!WallClock::Holds(*local - int64_t{offset} * kTicksPerMinute, offset)) {
        return Fail("clock set " + std::string(value) + " is outside 0001-01-01 … 9999-12-31" +
                    kInUtcAndLocal);
    }
    clock.SetLocal(*local);
    return Ok();
}

}  // namespace

json Driver::RunClock(std::string_view args) {
    // A sign selects the relative move before any splitting into words, as the sign and the number
    // are one word.
    if (!args.empty() && (args[0] == '+' || args[0] == '-')) {
        return MoveClock(engine_.wallClock(), args);
    }
    const auto [verb, value] = SplitFirst(args);
    if (verb == "set") {
        return SetClock(engine_.wallClock(), value);
    }
    return Fail("usage: clock +S | clock set ISO");
}

json Driver::RunTimeZone(std::string_view args) {
    int offset = 0;
    try {
        offset = ParseUtcOffset(args);
    } catch (const std::invalid_argument&) {
        return Fail("usage: tz +HH:MM or -HH:MM, from -23:59 to +23:59");
    }
    WallClock& clock = engine_.wallClock();
    // A new zone keeps the UTC instant and shifts only the local time, so near either end of the
    // range a valid offset can still be refused. Nothing is changed before this check passes.
    if (!WallClock::Holds(clock.UtcTicks(), offset)) {
        return Fail("tz " + std::string(args) + " would take the local time outside " +
                    "0001-01-01 … 9999-12-31");
    }
    clock.SetUtcOffsetMinutes(offset);
    return Ok();
}

json Driver::RunNet(std::string_view args) {
    const auto kind = ReachabilityNamed(args);
    if (!kind) {
        return Fail("usage: net none|mobile|wifi");
    }
    engine_.application().internetReachability = *kind;
    return Ok();
}

}  // namespace lumika
