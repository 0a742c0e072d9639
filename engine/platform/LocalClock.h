#pragma once
// The device's local wall clock and calendar. Tests (and reproducible runs) fix it with SetOverride and
// move it with Advance; the real clock is read only while no override is set. Main thread only.
#include <cstdint>
#include <optional>

#include "engine/time/DateTime.h"

namespace eng {

class LocalClock {
public:
    // The local date and time, or the override when one is set.
    static DateTime Now();
    // nullopt goes back to the real clock.
    static void SetOverride(std::optional<DateTime> now);
    static bool HasOverride();
    // Moves the fixed clock; with no override yet it first fixes the clock at the real now.
    static void Advance(std::int64_t seconds);
};

}  // namespace eng
