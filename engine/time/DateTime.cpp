/*
 * Converts between calendar fields and one count of seconds since 0001-01-01. Fields pass
 * FieldsValid before SecondsFromFields packs them; the date getters and ToIsoString unpack the
 * count through CivilFromDays on each call. Sums go through ClampedSum, so seconds_ stays in
 * 0..kMaxSeconds, and because it is never negative, plain division and remainder give the right
 * day and time of day. JSON uses the ISO text and throws on anything else.
 */
#include "engine/time/DateTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/log/Log.h"

namespace eng {
namespace {

struct CivilDate {
    int year;
    int month;
    int day;
};

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's era algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months of the year before, so the leap day falls at the end of
    // a year and shifts no later month.
    y -= m <= 2;
    // Shifting negative years by 399 makes the division round down, so yoe stays in 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: for 1 May the month number is 2 and (153 * 2 + 2) / 5 = 61, the length
    // of March and April.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days; 719468 moves day 0 from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr CivilDate CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365; the era's last day, 146096, gives 145999 /
    // 365 = 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Undoes the month formula: day 61 gives (305 + 2) / 153 = 2, which is May, and the next line
    // gives day 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr std::int64_t kFirstDay = DaysFromCivil(1, 1, 1);
constexpr std::int64_t kMaxSeconds =
    (DaysFromCivil(9999, 12, 31) - kFirstDay) * DateTime::kSecondsPerDay + DateTime::kSecondsPerDay - 1;

// Day number counted from 0001-01-01 (day 0).
std::int64_t DayIndex(int year, int month, int day) {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kFirstDay;
}

CivilDate CivilFromSeconds(std::int64_t seconds) {
    return CivilFromDays(seconds / DateTime::kSecondsPerDay + kFirstDay);
}

bool FieldsValid(int year, int month, int day, int hour, int minute, int second) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DateTime::DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 &&
           minute < 60 && second >= 0 && second < 60;
}

std::int64_t SecondsFromFields(int year, int month, int day, int hour, int minute, int second) {
    return DayIndex(year, month, day) * DateTime::kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

// Adds without overflowing int64, then clamps into the calendar's range.
std::int64_t ClampedSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // On overflow sum holds a wrapped value, so the sign of b picks the end to clamp to.
    if (__builtin_add_overflow(a, b, &sum)) sum = b > 0 ? std::numeric_limits<std::int64_t>::max() : 0;
    return std::clamp<std::int64_t>(sum, 0, kMaxSeconds);
}

// Reads exactly `width` decimal digits.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t width, int& out) {
    if (at + width > text.size()) return false;
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        // Signs and spaces fail here, so "+1" does not pass as a two-digit number; out is written
        // only after all digits have passed.
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    out = value;
    return true;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
    if (!FieldsValid(year, month, day, hour, minute, second)) {
        Log::Error("invalid date-time {:04}-{:02}-{:02} {:02}:{:02}:{:02}; using 0001-01-01 00:00:00", year,
                   month, day, hour, minute, second);
        // seconds_ keeps its initial 0, which is MinValue().
        return;
    }
    seconds_ = SecondsFromFields(year, month, day, hour, minute, second);
}

std::optional<DateTime> DateTime::TryMake(int year, int month, int day, int hour, int minute, int second) {
    if (!FieldsValid(year, month, day, hour, minute, second)) return std::nullopt;
    return DateTime(SecondsFromFields(year, month, day, hour, minute, second));
}

DateTime DateTime::MaxValue() {
    return DateTime(kMaxSeconds);
}

DateTime DateTime::FromSecondsSinceMin(std::int64_t seconds) {
    return DateTime(std::clamp<std::int64_t>(seconds, 0, kMaxSeconds));
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) ||
        !ReadDigits(text, 17, 2, second))
        return std::nullopt;
    // The shape is right by now, but a date such as 2026-02-30 gets this far and is turned down
    // here.
    return TryMake(year, month, day, hour, minute, second);
}

bool DateTime::IsLeapYear(int year) {
    // 1900 is not a leap year, 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DateTime::Year() const {
    return CivilFromSeconds(seconds_).year;
}
int DateTime::Month() const {
    return CivilFromSeconds(seconds_).month;
}
int DateTime::Day() const {
    return CivilFromSeconds(seconds_).day;
}

int DateTime::DayOfYear() const {
    const std::int64_t day = seconds_ / kSecondsPerDay;
    // Counts from 1 January as day 1: 1 February lies 31 days later and gives 32.
    return static_cast<int>(day - DayIndex(Year(), 1, 1)) + 1;
}

// Adding 1 puts day 0 on Monday (1) and day 6 on Sunday (7 % 7 = 0).
Weekday DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Weekday>((seconds_ / kSecondsPerDay + 1) % 7);
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
    return DateTime(ClampedSum(seconds_, seconds));
}

DateTime DateTime::AddDays(std::int64_t days) const {
    std::int64_t seconds = 0;
    // A day count too large for int64 seconds saturates in the direction of its sign; AddSeconds
    // then clamps it to the calendar.
    if (__builtin_mul_overflow(days, kSecondsPerDay, &seconds))
        seconds =
            days > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return AddSeconds(seconds);
}

std::string DateTime::ToIsoString() const {
    const CivilDate date = CivilFromSeconds(seconds_);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", date.year, date.month, date.day, Hour(),
                       Minute(), Second());
}

void to_json(nlohmann::json& j, const DateTime& value) {
    j = value.ToIsoString();
}

void from_json(const nlohmann::json& j, DateTime& value) {
    if (!j.is_string()) throw std::invalid_argument("a date-time must be an ISO text, not " + j.dump());
    const auto parsed = DateTime::ParseIso(j.get_ref<const std::string&>());
    // Throwing before the assignment leaves value as it was.
    if (!parsed) throw std::invalid_argument("not an ISO date-time: " + j.dump());
    value = *parsed;
}

}  // namespace eng
