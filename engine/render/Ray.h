#pragma once
// A half-line from an origin along a unit direction.
#include <glm/glm.hpp>
#include <optional>

namespace eng {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Where the ray meets the plane through point with the given normal; nothing when it runs
// parallel to it or the plane is behind the origin.
inline std::optional<float> IntersectPlane(const Ray& ray, const glm::vec3& point, const glm::vec3& normal) {
    const float denom = glm::dot(normal, ray.direction);
    if (glm::abs(denom) < 1e-8f) return std::nullopt;
    const float t = glm::dot(point - ray.origin, normal) / denom;
    if (t < 0.0f) return std::nullopt;
    return t;
}

}  // namespace eng
