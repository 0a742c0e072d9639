#pragma once
#include "engine/time/DateTime.h"

namespace ink {

struct DateUtils {
    // Whether the local calendar day has changed since date: true when more than one whole day has
    // passed, otherwise when today's day of the year differs from date's. The year is not compared,
    // so a date within the last day, or in the future, counts only across a day boundary.
    static bool IsDateChanged(const eng::DateTime& date);
};

}  // namespace ink
