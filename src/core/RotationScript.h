#pragma once
#include "engine/scene/Component.h"

namespace ink {

// Spins its object about its own axes: degrees per second of scaled time on each axis that is on.
class RotationScript : public eng::Component {
public:
    ENG_COMPONENT(RotationScript)

    float speedx = 1.0f;
    float speedy = 1.0f;
    float speedz = 1.0f;
    bool X = false;
    bool Y = false;
    bool Z = false;

    void Update() override;
};

}  // namespace ink
