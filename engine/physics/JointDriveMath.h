#pragma once
// The maths of joint drives, as free functions so they can be checked on their own.
//
// Bullet's six-degree-of-freedom constraint measures each angle as the body's rotation relative to
// the connected body (Euler X, Y, Z). Its own spring is explicit: it pushes (k·e − d·ω)·h per
// substep and is stable only while k·h²/I and d·h/I stay below about 1, which light limbs with the
// game's drives break. So a drive is written onto the constraint's motor row as a backward-Euler
// spring instead: per axis, with h the substep, k and d the spring and damper, e the angle error
// and D the row's effective inertia 1 / (a·I_A⁻¹·a + a·I_B⁻¹·a),
//   g = k·h + d,  target velocity = −k·e / g,  CFM = D / (h·g).
// The solver then gives exactly the impulse of an implicit spring-damper. Bullet's iteration does
// not converge for a CFM of 1 or more, so soft rows (CFM ≥ 0.5) stay explicit springs, which are
// stable at that softness.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

struct DriveRow {
    enum class Kind { None, Motor, Spring } kind = Kind::None;
    float targetVelocity = 0.0f;  // motor rows
    float cfm = 0.0f;             // motor rows
};

constexpr float kMaxMotorCfm = 0.5f;

// The constraint angles at which the drives rest for a target rotation (normalised first):
// the Euler X, Y, Z angles of the inverse target, in Bullet's decomposition.
glm::vec3 DriveEquilibrium(const glm::quat& target);
// An angle wrapped into [−π, π], so a drive takes the short way round.
float WrapAngle(float radians);
// The row for one driven axis; error = current angle − equilibrium angle (wrapped).
DriveRow ImplicitDriveRow(float spring, float damper, float substep, float rowInertia, float error);

}  // namespace eng
