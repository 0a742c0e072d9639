#include "engine/platform/LocalClock.h"

#include <algorithm>
#include <ctime>

namespace eng {
namespace {

std::optional<DateTime>& Override() {
    static std::optional<DateTime> value;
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
    return Override() ? *Override() : RealNow();
}

void LocalClock::SetOverride(std::optional<DateTime> now) {
    Override() = now;
}

bool LocalClock::HasOverride() {
    return Override().has_value();
}

void LocalClock::Advance(std::int64_t seconds) {
    Override() = Now().AddSeconds(seconds);
}

}  // namespace eng
