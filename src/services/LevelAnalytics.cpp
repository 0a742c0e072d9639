/*
 * Sends one analytics event per call, with names from AnalyticsKeys, and copies the level name
 * into a string because a view does not own its text.
 */
#include "src/services/LevelAnalytics.h"

#include <cmath>
#include <string>

#include "engine/platform/Analytics.h"
#include "src/services/AnalyticsKeys.h"

namespace ink {

using Keys = AnalyticsKeys::Levels;

void LevelAnalytics::ReportLevelStart(std::string_view levelName) {
    eng::Analytics::ReportEvent(Keys::LevelStart, {{Keys::Parameters::Level, std::string(levelName)}});
    eng::Analytics::Flush();
}

void LevelAnalytics::ReportLevelFinish(std::string_view levelName, float playTimeSeconds, bool isWin) {
    // A NaN or infinite time is sent as 0. Halves round away from zero, so 12.4 gives 12 and 12.5
    // gives 13.
    const float wholeSeconds = std::isfinite(playTimeSeconds) ? std::round(playTimeSeconds) : 0.0f;
    eng::Analytics::ReportEvent(Keys::LevelFinish, {{Keys::Parameters::Level, std::string(levelName)},
                                                    {Keys::Parameters::Time, wholeSeconds},
                                                    {Keys::Parameters::Result, isWin}});
    eng::Analytics::Flush();
}

}  // namespace ink
