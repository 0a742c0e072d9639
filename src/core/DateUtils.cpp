/*
 * Compares a date with one reading of the local clock, elapsed days first, so that the same day of
 * an earlier year still counts as changed.
 */
#include "src/core/DateUtils.h"

#include "engine/platform/LocalClock.h"

namespace ink {

bool DateUtils::IsDateChanged(const eng::DateTime& date) {
    const eng::DateTime now = eng::LocalClock::Now();
    if (now.WholeDaysSince(date) > 1) return true;
    return now.DayOfYear() != date.DayOfYear();
}

}  // namespace ink
