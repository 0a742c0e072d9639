#pragma once

namespace ink {

// The one place the game reads and writes the global time scale (1 is normal speed, 0 freezes
// scaled time; slow motion lowers it).
class TimeManager {
public:
    static float timeScale();
    // A negative scale is logged and taken as 0.
    static void SetTimeScale(float scale);
};

}  // namespace ink
