#pragma once
#include <string_view>

namespace ink {

// The two level events. Each is flushed at once, so a crash right after a level loses nothing.
class LevelAnalytics {
public:
    // After a new level is built: "level_start" {"level": levelName}.
    static void ReportLevelStart(std::string_view levelName);
    // When the result screen comes: "level_finish" {"level", "time" (whole seconds, as a number),
    // "result" (won)}. playTimeSeconds is rounded to the nearest second.
    static void ReportLevelFinish(std::string_view levelName, float playTimeSeconds, bool isWin);
};

}  // namespace ink
