/*
 * Checks a calendar date-time with a resolution of one second, from year 1 to year 9999, and the
 * clock that supplies the current one. The DateTime tests cover fields, arithmetic, ISO text and
 * JSON, comparing results with known dates or with a second way of reaching the same value. The
 * LocalClock tests switch between the device clock, a fixed override and a running set date. That
 * choice is shared by the whole process, so a test that changes it must put the device clock back
 * before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/LocalClock.h"
#include "engine/time/DateTime.h"

namespace eng {
namespace {

// Walks every day of the calendar one AddDays(1) at a time and checks the fields against a plain
// day-month-year counter: catches any off-by-one around month ends, leap days and century years.
TEST(DateTimeTest, EveryDayFollowsTheCalendar) {
    // Stepped from its own last value and never rebuilt from the counters, so an error in AddDays
    // would carry on into the following days.
    DateTime date = DateTime::MinValue();
    int year = 1, month = 1, day = 1, dayOfYear = 1;
    int weekday = static_cast<int>(Weekday::Monday);  // 0001-01-01 was a Monday
    // 2500 years hold six full 400-year leap cycles, about 913,000 days. The checks are ASSERTs so
    // that the first wrong day ends the test instead of flooding the output.
    while (year <= 2500) {
        ASSERT_EQ(date.Year(), year) << date.ToIsoString();
        ASSERT_EQ(date.Month(), month) << date.ToIsoString();
        ASSERT_EQ(date.Day(), day) << date.ToIsoString();
        ASSERT_EQ(date.DayOfYear(), dayOfYear) << date.ToIsoString();
        ASSERT_EQ(static_cast<int>(date.DayOfWeek()), weekday) << date.ToIsoString();
        ASSERT_EQ(DateTime(year, month, day), date);

        date = date.AddDays(1);
        // Relies on Weekday having the values 0 to 6 in calendar order, with the last day followed
        // by 0.
        weekday = (weekday + 1) % 7;
        ++dayOfYear;
        // The length is asked for the month just left, before month and year move on. After
        // 2024-02-29, day becomes 30, which is over 29, so the counters go to March 1 with
        // dayOfYear 61.
        if (++day > DateTime::DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
                dayOfYear = 1;
            }
        }
    }
}

TEST(DateTimeTest, FieldsAndKnownDays) {
    struct Case {
        int year, month, day, hour, minute, second;
        int dayOfYear;
        Weekday weekday;
    };
    // The two March 1 rows differ by the leap day: 31 + 28 + 1 = 60 in 2023, but 61 in 2024. The
    // first and last rows are the ends of the range.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 1, Weekday::Monday},
        {1970, 1, 1, 0, 0, 0, 1, Weekday::Thursday},
        {2000, 2, 29, 12, 30, 45, 60, Weekday::Tuesday},
        {2023, 3, 1, 0, 0, 0, 60, Weekday::Wednesday},
        {2024, 3, 1, 0, 0, 0, 61, Weekday::Friday},
        {2023, 12, 31, 23, 59, 59, 365, Weekday::Sunday},
        {2024, 12, 31, 23, 59, 59, 366, Weekday::Tuesday},
        {2026, 12, 23, 10, 0, 0, 357, Weekday::Wednesday},
        {9999, 12, 31, 23, 59, 59, 365, Weekday::Friday},
    };
    for (const Case& c : cases) {
        const DateTime t(c.year, c.month, c.day, c.hour, c.minute, c.second);
        SCOPED_TRACE(t.ToIsoString());
        EXPECT_EQ(t.Year(), c.year);
        EXPECT_EQ(t.Month(), c.month);
        EXPECT_EQ(t.Day(), c.day);
        EXPECT_EQ(t.Hour(), c.hour);
        EXPECT_EQ(t.Minute(), c.minute);
        EXPECT_EQ(t.Second(), c.second);
        EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(t.DayOfWeek(), c.weekday);
        EXPECT_EQ(t.Date(), DateTime(c.year, c.month, c.day));
    }
    // The last value is a whole second, with no fraction after 23:59:59.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59), DateTime::MaxValue());
}

// A year divisible by 100 is a leap year only if 400 divides it too, so 2000 is one and 1900 is
// not. TryMake must agree with IsLeapYear about February 29.
TEST(DateTimeTest, LeapYearsFollowTheGregorianRule) {
    for (int year : {4, 1600, 2000, 2024, 2400}) {
        EXPECT_TRUE(DateTime::IsLeapYear(year)) << year;
        EXPECT_TRUE(DateTime::TryMake(year, 2, 29).has_value()) << year;
    }
    for (int year : {1, 1700, 1900, 2023, 2100}) {
        EXPECT_FALSE(DateTime::IsLeapYear(year)) << year;
        EXPECT_FALSE(DateTime::TryMake(year, 2, 29).has_value()) << year;
    }
}

TEST(DateTimeTest, InvalidFieldsAreRefused) {
    struct Case {
        int year, month, day, hour, minute, second;
    };
    // Each row breaks a single field, just outside its range or, for April 31, past the end of
    // that month.
    const Case invalid[] = {{0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},
                            {2024, 13, 1, 0, 0, 0}, {2024, 4, 31, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},
                            {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60},
                            {2024, 1, 1, -1, 0, 0}};
    std::vector<std::string> errors;
    // The sink holds a reference to the local errors vector, so the previous sink must be back
    // before this test returns.
    const auto previous = Log::SetSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) errors.emplace_back(message);
    });
    for (const Case& c : invalid) {
        EXPECT_FALSE(DateTime::TryMake(c.year, c.month, c.day, c.hour, c.minute, c.second).has_value());
        EXPECT_EQ(DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second), DateTime::MinValue());
    }
    Log::SetSink(previous);
    // One error per row in total: the constructor logs when it falls back to MinValue, while
    // TryMake refuses without logging.
    EXPECT_EQ(errors.size(), std::size(invalid));
}

TEST(DateTimeTest, WholeDaysTruncateTowardZero) {
    struct Case {
        DateTime later, earlier;
        std::int64_t seconds, days;
    };
    // Days are elapsed seconds divided by 86400, not midnights crossed. -30 hours is -1.25 days
    // and gives -1, where rounding down would give -2; 23:00 to 01:00 over new year gives 0.
    const Case cases[] = {
        {DateTime(2024, 5, 2, 12), DateTime(2024, 5, 1, 6), 30 * 3600, 1},
        {DateTime(2024, 5, 1, 6), DateTime(2024, 5, 2, 12), -30 * 3600, -1},
        {DateTime(2024, 5, 2, 5, 59, 59), DateTime(2024, 5, 1, 6), 86399, 0},
        {DateTime(2024, 3, 1), DateTime(2024, 2, 28), 2 * 86400, 2},  // over the leap day
        {DateTime(2023, 3, 1), DateTime(2023, 2, 28), 86400, 1},
        {DateTime(2024, 1, 1, 1), DateTime(2023, 12, 31, 23), 7200, 0},  // new year, same "day"
        {DateTime(2025, 1, 1), DateTime(2024, 1, 1), 366 * 86400, 366},
        {DateTime(1901, 1, 1), DateTime(1801, 1, 1), 36524LL * 86400, 36524},  // 1900 is no leap year
        {DateTime(2001, 1, 1), DateTime(1901, 1, 1), 36525LL * 86400, 36525},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.later.ToIsoString() + " - " + c.earlier.ToIsoString());
        EXPECT_EQ(c.later.SecondsSince(c.earlier), c.seconds);
        EXPECT_EQ(c.later.WholeDaysSince(c.earlier), c.days);
        // Adding the difference back must land on the later date, for negative differences too.
        EXPECT_EQ(c.earlier.AddSeconds(c.seconds), c.later);
    }
    // The smallest date is more than any number of days ago that a game could care about.
    EXPECT_GT(DateTime(2026, 1, 1).WholeDaysSince(DateTime::MinValue()), 700000);
}

TEST(DateTimeTest, ArithmeticSaturatesAtBothEnds) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MinValue().AddSeconds(kMin), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(1), DateTime::MaxValue());
    // This many days turned into seconds would overflow 64 bits, so the limit has to apply before
    // the multiplication can wrap.
    EXPECT_EQ(DateTime(2024, 1, 1).AddDays(kMax), DateTime::MaxValue());
    EXPECT_EQ(DateTime(2024, 1, 1).AddDays(kMin), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromSecondsSinceMin(-5), DateTime::MinValue());
    EXPECT_EQ(DateTime(2024, 1, 1).AddDays(-1), DateTime(2023, 12, 31));
    EXPECT_LT(DateTime(2024, 1, 1), DateTime(2024, 1, 1, 0, 0, 1));
}

TEST(DateTimeTest, IsoTextRoundTrips) {
    // Years are padded to four digits, so year 99 is written as 0099.
    for (const char* text : {"0001-01-01T00:00:00", "2024-02-29T23:59:59", "2026-12-23T10:00:00",
                             "9999-12-31T23:59:59", "0099-07-04T04:05:06"}) {
        const auto parsed = DateTime::ParseIso(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(parsed->ToIsoString(), text);
    }
    // A space is accepted in place of the T, though ToIsoString writes the T.
    EXPECT_EQ(DateTime::ParseIso("2026-12-23 10:00:00"), DateTime(2026, 12, 23, 10));
    // The form is strict: full width, digits only, no zone or fraction. A lenient number parser
    // would take "+026" as 26 and "1a" as 1, so those two guard the digit check.
    for (const char* bad :
         {"", "2026-12-23", "2026-12-23T10:00:00Z", "2026-12-23T10:00:00.5", "2026-1-23T10:00:00",
          "2023-02-29T00:00:00", "0000-01-01T00:00:00", "2026-12-23T24:00:00", "2026/12/23T10:00:00",
          "+026-12-23T10:00:00", "2026-12-23T1a:00:00"}) {
        EXPECT_FALSE(DateTime::ParseIso(bad).has_value()) << bad;
    }
}

TEST(DateTimeTest, JsonIsTheIsoText) {
    const DateTime t(2026, 12, 23, 10);
    const nlohmann::json j = t;
    EXPECT_EQ(j, "2026-12-23T10:00:00");
    EXPECT_EQ(j.get<DateTime>(), t);
    // A JSON value of the wrong type throws the same exception as unreadable text, not the
    // library's own type error, so a caller can catch one type for both.
    EXPECT_THROW(nlohmann::json(5).get<DateTime>(), std::invalid_argument);
    EXPECT_THROW(nlohmann::json("yesterday").get<DateTime>(), std::invalid_argument);
}

TEST(LocalClockTest, OverrideFixesAndAdvancesTheClock) {
    LocalClock::SetOverride(DateTime(2024, 12, 31, 23, 0, 0));
    EXPECT_EQ(LocalClock::Now(), DateTime(2024, 12, 31, 23));
    // Two hours from 23:00 cross into the new year. The comparison is exact because an overridden
    // clock does not tick.
    LocalClock::Advance(2 * 3600);
    EXPECT_EQ(LocalClock::Now(), DateTime(2025, 1, 1, 1));
    LocalClock::SetOverride(std::nullopt);
    EXPECT_FALSE(LocalClock::HasOverride());
}

TEST(LocalClockTest, RealClockIsTheLocalCalendar) {
    LocalClock::SetOverride(std::nullopt);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0. tm_sec may be 60 in a leap second, which
    // DateTime refuses, hence the cap at 59.
    const DateTime expected(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, std::min(local.tm_sec, 59));
    // The two clocks are read one after the other, so a small difference is allowed.
    EXPECT_LE(std::abs(LocalClock::Now().SecondsSince(expected)), 2);

    // Advancing the real clock fixes it first, so the fixed value stays put afterwards.
    LocalClock::Advance(86400);
    const DateTime advanced = LocalClock::Now();
    EXPECT_LE(std::abs(advanced.SecondsSince(expected.AddDays(1))), 2);
    EXPECT_EQ(LocalClock::Now(), advanced);
    LocalClock::SetOverride(std::nullopt);
}

// --date and INKBRAWL_DATE: the date is set and the clock runs on from it (not frozen).
TEST(LocalClockTest, ARunningDateIsAnOffsetFromTheRealClock) {
    // 2031 is not a leap year, so one day on from here is March 1.
    const DateTime start(2031, 2, 28, 23, 30, 0);
    LocalClock::SetRunningFrom(start);
    // A running date does not count as an override; the two states are reported separately.
    EXPECT_FALSE(LocalClock::HasOverride());
    EXPECT_TRUE(LocalClock::IsRunningFromSetDate());
    EXPECT_LE(std::abs(LocalClock::Now().SecondsSince(start)), 2);
    // Self-play's day steps move the running date and keep it running.
    LocalClock::Advance(86400);
    EXPECT_TRUE(LocalClock::IsRunningFromSetDate());
    EXPECT_LE(std::abs(LocalClock::Now().SecondsSince(DateTime(2031, 3, 1, 23, 30))), 2);
    // A fixed override wins while it is set (the recorder fixes each frame's clock so), and the
    // running date comes back when it is cleared.
    LocalClock::SetOverride(DateTime(2030, 1, 1));
    EXPECT_FALSE(LocalClock::IsRunningFromSetDate());
    EXPECT_EQ(LocalClock::Now(), DateTime(2030, 1, 1));
    LocalClock::SetOverride(std::nullopt);
    EXPECT_TRUE(LocalClock::IsRunningFromSetDate());
    EXPECT_LE(std::abs(LocalClock::Now().SecondsSince(DateTime(2031, 3, 1, 23, 30))), 2);
    // Clearing the override only uncovered the running date again; this call is what drops it.
    LocalClock::UseDeviceClock();
    EXPECT_FALSE(LocalClock::IsRunningFromSetDate());
    EXPECT_FALSE(LocalClock::HasOverride());
}

// Unlike ParseIso, a day alone is accepted and means midnight. A time must still be complete, so
// "T" with nothing after it or a time without seconds is refused.
TEST(LocalClockTest, TheDateSettingTakesADayOrADayAndATime) {
    EXPECT_EQ(LocalClock::ParseSetting("2027-03-01"), DateTime(2027, 3, 1));
    EXPECT_EQ(LocalClock::ParseSetting("2027-03-01T18:30:05"), DateTime(2027, 3, 1, 18, 30, 5));
    for (const char* bad : {"", "2027-3-1", "2027-03-01T", "2027-02-29", "2027-03-01T24:00:00", "01-03-2027",
                            "2027-03-01 ", "2027-03-01T18:30"})
        EXPECT_FALSE(LocalClock::ParseSetting(bad)) << bad;
}

}  // namespace
}  // namespace eng
