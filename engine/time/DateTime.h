#pragma once
// A naive local date and time with second precision on the proleptic Gregorian calendar, from
// 0001-01-01 00:00:00 to 9999-12-31 23:59:59. There are no time zones here: the value is whatever the
// device's wall clock said (see LocalClock). Arithmetic saturates at both ends of the range instead of
// wrapping, so "the smallest date minus a day" stays the smallest date.
#include <compare>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Values match the usual Sunday-first numbering, so they can be stored as integers.
enum class Weekday { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr std::int64_t kSecondsPerDay = 86400;

    // 0001-01-01 00:00:00.
    constexpr DateTime() = default;
    // Invalid fields (month 13, February 30, year 0...) log an error and give MinValue(); use TryMake to
    // check input without logging.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static std::optional<DateTime> TryMake(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0);
    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue();
    // Seconds since 0001-01-01 00:00:00, clamped to the valid range.
    static DateTime FromSecondsSinceMin(std::int64_t seconds);
    // "2026-12-23T10:00:00" (a space instead of the 'T' is accepted); nullopt for anything else.
    static std::optional<DateTime> ParseIso(std::string_view text);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

    std::int64_t SecondsSinceMin() const { return seconds_; }

    int Year() const;
    int Month() const;  // 1..12
    int Day() const;    // 1..31
    int Hour() const { return static_cast<int>(SecondOfDay() / 3600); }
    int Minute() const { return static_cast<int>(SecondOfDay() / 60 % 60); }
    int Second() const { return static_cast<int>(SecondOfDay() % 60); }
    int DayOfYear() const;  // 1..366
    Weekday DayOfWeek() const;
    // Midnight of the same day.
    DateTime Date() const { return DateTime(seconds_ - SecondOfDay()); }

    DateTime AddSeconds(std::int64_t seconds) const;
    DateTime AddDays(std::int64_t days) const;

    // this − earlier; negative when earlier is in fact later.
    std::int64_t SecondsSince(DateTime earlier) const { return seconds_ - earlier.seconds_; }
    // Whole days in this − earlier, truncated toward zero (30 hours is 1 day, −30 hours is −1 day).
    std::int64_t WholeDaysSince(DateTime earlier) const { return SecondsSince(earlier) / kSecondsPerDay; }

    std::string ToIsoString() const;

    friend constexpr auto operator<=>(DateTime, DateTime) = default;
    friend constexpr bool operator==(DateTime, DateTime) = default;

private:
    explicit constexpr DateTime(std::int64_t seconds) : seconds_(seconds) {}
    std::int64_t SecondOfDay() const { return seconds_ % kSecondsPerDay; }

    std::int64_t seconds_ = 0;
};

// Saved as its ISO text, so save files stay readable.
void to_json(nlohmann::json& j, const DateTime& value);
// Throws std::invalid_argument for anything but an ISO date-time string.
void from_json(const nlohmann::json& j, DateTime& value);

}  // namespace eng
