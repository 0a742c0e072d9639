#pragma once
// The device's local wall clock and calendar, the game's one source of the date. Tests (and
// reproducible runs) fix it with SetOverride and move it with Advance; SetRunningFrom sets the date and
// lets it run at the real clock's pace (--date, INKBRAWL_DATE). Main thread only.
#include <cstdint>
#include <optional>
#include <string_view>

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
    // With a running date set, moves that date instead and keeps it running.
    static void Advance(std::int64_t seconds);
    // From now on the clock reads `now` and runs on from there (an offset from the real clock).
    // Clears a fixed override; SetOverride clears this offset.
    static void SetRunningFrom(DateTime now);
    static bool IsRunningFromSetDate();
    // "YYYY-MM-DD" (midnight) or "YYYY-MM-DDTHH:MM:SS"; nullopt for anything else.
    static std::optional<DateTime> ParseSetting(std::string_view text);
};

}  // namespace eng
