/*
 * Builds, blends and compares rotations held as quaternions, handling degenerate directions and
 * the two signs of one rotation.
 */
#include "engine/render/ViewMath.h"

#include <algorithm>
#include <cmath>

namespace eng {

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 u = glm::length(up) < 1e-9f ? glm::vec3(0, 1, 0) : glm::normalize(up);
    // A forward nearly parallel to up makes the cross product vanish, so z stands in, or x when
    // forward is itself near z.
    if (std::abs(glm::dot(f, u)) > 0.9999f)
        u = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    // Columns are the rotated x, y and z axes.
    const glm::vec3 x = glm::normalize(glm::cross(u, f));
    const glm::vec3 y = glm::cross(f, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, f)));
}

glm::quat Nlerp(const glm::quat& from, const glm::quat& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation; flipping on a negative dot takes the shorter way.
    glm::quat target = glm::dot(from, to) < 0.0f ? -to : to;
    glm::quat q = from * (1.0f - t) + target * t;
    const float len = glm::length(q);
    return len > 1e-9f ? q / len : to;
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // abs treats q and -q alike, and min stops rounding above 1 from making acos return NaN.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

}  // namespace eng
