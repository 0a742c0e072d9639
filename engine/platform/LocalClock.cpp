#include "engine/platform/LocalClock.h"

#include <algorithm>
#include <ctime>
#include <string>

namespace eng {
namespace {

std::optional<DateTime>& Override() {
    static std::optional<DateTime> value;
    return value;
}

// Seconds added to the real clock while a running date is set.
std::optional<std::int64_t>& Offset() {
    static std::optional<std::int64_t> value;
    return value;
}

DateTime Calendar(std::time_t now);

DateTime RealNow() {
    const std::time_t now = std::time(nullptr);
    // The calendar is looked up once a second: analytics stamps every event with it.
    thread_local std::time_t cachedAt = -1;
    thread_local DateTime cached = DateTime::MinValue();
    if (now == cachedAt) return cached;
    cachedAt = now;
    cached = Calendar(now);
    return cached;
}

DateTime Calendar(std::time_t now) {
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return DateTime::MinValue();
    // tm_sec can read 60 during a leap second.
    return DateTime::TryMake(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, std::min(local.tm_sec, 59))
        .value_or(DateTime::MinValue());
}

}  // namespace

DateTime LocalClock::Now() {
    if (Override()) return *Override();
    if (Offset()) return RealNow().AddSeconds(*Offset());
    return RealNow();
}

void LocalClock::SetOverride(std::optional<DateTime> now) {
    Override() = now;
}

void LocalClock::UseDeviceClock() {
    Override().reset();
    Offset().reset();
}

bool LocalClock::HasOverride() {
    return Override().has_value();
}

void LocalClock::Advance(std::int64_t seconds) {
    if (!Override() && Offset()) {
        *Offset() += seconds;
        return;
    }
    Override() = Now().AddSeconds(seconds);
}

void LocalClock::SetRunningFrom(DateTime now) {
    Override().reset();
    Offset() = now.SecondsSince(RealNow());
}

bool LocalClock::IsRunningFromSetDate() {
    return !Override() && Offset().has_value();
}

std::optional<DateTime> LocalClock::ParseSetting(std::string_view text) {
    // A bare date must be exactly ten characters; anything longer goes through the full form.
    if (text.size() == 10) {
        const std::string full = std::string(text) + "T00:00:00";
        return DateTime::ParseIso(full);
    }
    if (text.size() != 19) return std::nullopt;
    return DateTime::ParseIso(text);
}

}  // namespace eng
