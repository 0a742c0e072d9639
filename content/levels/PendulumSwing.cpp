/*
 * Each physics step adds to a running time, and the angle is worked out afresh from that total.
 */
#include "content/levels/PendulumSwing.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/time/Time.h"

namespace ink {

float PendulumSwing::angleDegrees() const {
    // A zero or negative period holds the angle at zero.
    if (period <= 0.0f) return 0.0f;
    return amplitudeDegrees * std::sin(glm::two_pi<float>() * time_ / period + phase);
}

void PendulumSwing::FixedUpdate() {
    time_ += eng::Time::fixedDeltaTime();
    Apply();
}

void PendulumSwing::Apply() {
    transform().SetLocalEulerAngles({0.0f, 0.0f, angleDegrees()});
}

}  // namespace ink
