/*
 * Chooses the evaluation band for an accuracy by scanning the list in order, and supplies the
 * default bands.
 */
#include "src/drawing/gesture/EvaluationAccuracySettings.h"

#include "engine/log/Log.h"

namespace ink {
namespace {

// Splits 0xRRGGBB into shares of 255: 0xFF924C gives about (1, 0.573, 0.298), with alpha 1.
glm::vec4 Rgb(unsigned hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, 1.0f};
}

}  // namespace

const EvaluationAccuracyInfo& EvaluationAccuracySettings::GetInfo(float currentAccuracy) const {
    if (accuracyInfos.empty()) {
        // Static because a reference to it is returned.
        static const EvaluationAccuracyInfo neutral{1.0f, "", "{0}%", glm::vec4(1.0f), glm::vec4(1.0f)};
        eng::Log::Error("EvaluationAccuracySettings has no accuracy bands");
        return neutral;
    }
    for (const EvaluationAccuracyInfo& info : accuracyInfos)
        if (info.MaxAccuracy > currentAccuracy) return info;
    // Reached at or above the last bound, and for NaN, which fails every comparison.
    return accuracyInfos.front();
}

std::vector<EvaluationAccuracyInfo> EvaluationAccuracySettings::DefaultAccuracyInfos() {
    // The last band reaches past 1 so that a perfect drawing lands in it rather than falling
    // back to the first band.
    const glm::vec4 white = Rgb(0xFFFFFF);
    return {
        {0.4f, "TRY AGAIN", "{0}%", Rgb(0xFF595E), white}, {0.6f, "GOOD", "{0}%", Rgb(0xFF924C), white},
        {0.8f, "GREAT", "{0}%", Rgb(0x8AC926), white},     {0.95f, "AWESOME", "{0}%", Rgb(0x2EC4B6), white},
        {1.01f, "PERFECT!", "{0}%", Rgb(0xFFC93C), white},
    };
}

}  // namespace ink
