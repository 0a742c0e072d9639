/*
 * Turns a drive's target rotation into rest angles, wraps angle errors, and picks for each axis a
 * motor row, a spring row or none.
 */
#include "engine/physics/JointDriveMath.h"

#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace eng {

glm::vec3 DriveEquilibrium(const glm::quat& target) {
    const float len =
        std::sqrt(target.x * target.x + target.y * target.y + target.z * target.z + target.w * target.w);
    // The negated test also catches NaN, so a degenerate target rests at zero angles.
    if (!(len > 1e-6f) || !std::isfinite(len)) return glm::vec3(0.0f);
    const glm::quat q(target.w / len, target.x / len, target.y / len, target.z / len);
    // Bullet reads the transposed matrix, so passing the target's own matrix yields the angles
    // of its inverse.
    btVector3 xyz;
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(q)), xyz);
    return ToGlm(xyz);
}

float WrapAngle(float radians) {
    if (!std::isfinite(radians)) return 0.0f;
    constexpr float kPi = 3.14159265358979f;
    float a = std::fmod(radians + kPi, 2.0f * kPi);
    // fmod keeps the sign of its dividend, so negative remainders move up one turn; 3π/2 comes out
    // as -π/2.
    if (a < 0.0f) a += 2.0f * kPi;
    return a - kPi;
}

DriveRow ImplicitDriveRow(float spring, float damper, float substep, float rowInertia, float error) {
    DriveRow row;
    const float k = std::max(spring, 0.0f);
    const float d = std::max(damper, 0.0f);
    const float g = k * substep + d;
    if (!(g > 0.0f) || !(substep > 0.0f) || !(rowInertia > 0.0f)) return row;
    const float cfm = rowInertia / (substep * g);
    // With k = 100, d = 1, h = 0.01 and inertia 0.004, g is 2 and cfm 0.2: a motor row.
    if (cfm >= kMaxMotorCfm) {
        row.kind = DriveRow::Kind::Spring;
        return row;
    }
    row.kind = DriveRow::Kind::Motor;
    row.targetVelocity = -k * error / g;
    row.cfm = cfm;
    return row;
}

}  // namespace eng
