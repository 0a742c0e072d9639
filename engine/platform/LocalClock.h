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
    // Fixes the clock at `now` while set; a running date stays underneath, and nullopt goes back to
    // it (or to the real clock). The recorder fixes the clock once a frame this way.
    static void SetOverride(std::optional<DateTime> now);
    static bool HasOverride();
    // Moves the fixed clock; with no override yet it first fixes the clock at the real now.
    // With a running date set, moves that date instead and keeps it running.
    static void Advance(std::int64_t seconds);
    // From now on the clock reads `now` and runs on from there (an offset from the real clock).
    // Clears a fixed override.
    static void SetRunningFrom(DateTime now);
    // True while a running date is set and no override fixes the clock.
    static bool IsRunningFromSetDate();
    // Back to the device's clock: no override, no running date.
    static void UseDeviceClock();
    // "YYYY-MM-DD" (midnight) or "YYYY-MM-DDTHH:MM:SS"; nullopt for anything else.
    static std::optional<DateTime> ParseSetting(std::string_view text);
};

}  // namespace eng
