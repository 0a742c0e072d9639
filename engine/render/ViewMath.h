#pragma once
// Rotation helpers for cameras and anything that faces something. Forward is +z, up is +y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

// The rotation whose forward (+z) points along forward and whose up is as close to up as it can be.
// A zero forward gives no rotation; a forward along up picks another up so the result is defined.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

// Normalised linear interpolation of rotations along the shorter way; t is clamped to [0, 1].
glm::quat Nlerp(const glm::quat& from, const glm::quat& to, float t);

// The angle between two rotations, in degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b);

}  // namespace eng
