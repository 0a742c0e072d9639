#pragma once
// An angular drive of a joint: a spring towards the target rotation with a damper, capped by a force.
#include <limits>

namespace eng {

struct JointDrive {
    float positionSpring = 0.0f;                                  // N·m per radian
    float positionDamper = 0.0f;                                  // N·m·s per radian
    float maximumForce = std::numeric_limits<float>::infinity();  // N·m

    bool active() const { return positionSpring > 0.0f || positionDamper > 0.0f; }
    bool operator==(const JointDrive&) const = default;
};

}  // namespace eng
