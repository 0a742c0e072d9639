/*
 * Turns an accuracy share into whole percent and puts it into a band's text.
 */
#include "src/drawing/gesture/EvaluationAccuracyInfo.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/log/Log.h"

namespace ink {

int AccuracyPercent(float accuracy) {
    const float percent = accuracy * 100.0f;
    // Infinities also give 0, not the limits below.
    if (!std::isfinite(percent)) return 0;
    // Converting a float outside int's range is undefined, so it is capped before the cast.
    if (percent >= 2147483520.0f) return 2147483520;  // largest float below INT_MAX
    if (percent <= -2147483520.0f) return -2147483520;
    return static_cast<int>(percent);
}

std::string EvaluationAccuracyInfo::FormatAccuracyText(float accuracy) const {
    try {
        // The text is only known at run time, so a bad format shows up as an exception here.
        return fmt::format(fmt::runtime(accuracyText), AccuracyPercent(accuracy));
    } catch (const fmt::format_error& e) {
        eng::Log::Error("Evaluation text '{}' is not a valid format: {}", accuracyText, e.what());
        return accuracyText;
    }
}

}  // namespace ink
