/*
 * Passes the time scale to and from the engine clock, replacing unusable values on write.
 */
#include "src/core/TimeManager.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace ink {

float TimeManager::timeScale() {
    return eng::Time::timeScale();
}

void TimeManager::SetTimeScale(float scale) {
    // The negated comparison also catches NaN, which compares false with everything.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        eng::Log::Error("time scale {} is not a speed; 0 is used", scale);
        scale = 0.0f;
    }
    eng::Time::SetTimeScale(scale);
}

}  // namespace ink
