// The wall clock: the local calendar date of a moment, for the set clock's fixed offset and for
// the machine's time zone (POSIX zone texts, which need no zone database).
#include "engine/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using namespace std::chrono;
using engine::utcTime;

// The type is written out as std::chrono::day because this lambda has the same name and hides it.
const auto day = [](int y, unsigned m, unsigned d) { return year_month_day{year{y} / month{m} / std::chrono::day{d}}; };

TEST(Clock, TheLocalDateFollowsTheOffsetFromUtc) {
    struct Case {
        engine::SaveTime at;
        seconds offset;
        year_month_day date;
    };
    // Adding the offset gives the local time: 15:00 + 9 h is midnight of the 15th, 02:00 - 5 h is
    // 21:00 on the 13th, and 20:00 + 4 h crosses into the new year.
    const Case cases[] = {
        {utcTime(2026, 3, 14, 23, 59, 59), 0s, day(2026, 3, 14)},
        {utcTime(2026, 3, 14, 15), 9h, day(2026, 3, 15)},
        {utcTime(2026, 3, 14, 2), -5h, day(2026, 3, 13)},
        {utcTime(2026, 12, 31, 20), 4h, day(2027, 1, 1)},
    };
    for (const Case& c : cases) {
        engine::SetClock clock(c.at, c.offset);
        EXPECT_EQ(clock.localDate(clock.now()), c.date);
    }
    engine::SetClock clock(utcTime(2026, 3, 14));
    clock.advance(hours(36));
    EXPECT_EQ(clock.now(), utcTime(2026, 3, 15, 12));
}

TEST(Clock, TheMachinesClockReadsItsTimeZone) {
    const char* old = std::getenv("TZ");
    // Copied before the loop, because setenv may invalidate the text that getenv points to.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    const engine::SystemClock clock;
    const engine::SaveTime lateEvening = utcTime(2026, 3, 14, 20);
    // POSIX zone texts count hours west of Greenwich, so JST-9 is ahead: 20:00 becomes 05:00 on
    // the 15th. EST5 gives 15:00 on the same day.
    for (auto [zone, date] : {std::pair{"UTC0", day(2026, 3, 14)}, std::pair{"JST-9", day(2026, 3, 15)},
                              std::pair{"EST5", day(2026, 3, 14)}}) {
        setenv("TZ", zone, 1);
        tzset();
        EXPECT_EQ(clock.localDate(lateEvening), date) << zone;
    }
    // An unset zone is restored by unsetting it, since an empty TZ is a different setting.
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
