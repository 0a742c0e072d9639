/*
 * Serves the frame's time values from one shared State, which state() creates on first use and
 * hands out by reference for writing.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Clock.h"

namespace eng {

Time::State& Time::state() {
    static State s;
    return s;
}

float Time::deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
float Time::time() { return static_cast<float>(state().time); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::realtimeSinceStartup() {
    const State& s = state();
    // Subtracts in double before narrowing, so a large clock reading does not cost precision;
    // without a clock the result is 0.
    return s.clock ? static_cast<float>(s.clock->Seconds() - s.startSeconds) : 0.0f;
}
float Time::timeScale() { return state().timeScale; }
void Time::SetTimeScale(float scale) {
    // NaN and infinity become 1, negative scales 0.
    state().timeScale = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
}
long Time::frameCount() { return state().frameCount; }
bool Time::inFixedStep() { return state().inFixedStep; }

}  // namespace eng
