#pragma once
#include "engine/scene/Component.h"

namespace ink {

// Swings its object about its local z axis like a pendulum: angle = amplitude ·
// sin(2π·t/period + phase), advanced in the physics step so the kinematic blade
// below moves in step with the bodies it meets.
class PendulumSwing : public eng::Component {
public:
    ENG_COMPONENT(PendulumSwing)

    float amplitudeDegrees = 60.0f;
    float period = 2.4f;  // seconds for a full swing there and back
    float phase = 0.0f;   // radians

    void Awake() override { Apply(); }
    void FixedUpdate() override;
    float angleDegrees() const;

private:
    void Apply();
    float time_ = 0.0f;
};

}  // namespace ink
