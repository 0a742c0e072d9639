/*
 * Builds a Bullet sphere from the stored radius and the object's scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"

namespace eng {

void SphereCollider::SetRadius(float radius) {
    if (RefuseNonFinite("radius", glm::vec3(radius))) return;
    if (RefuseNegative("radius", radius)) return;
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale, bool) {
    const glm::vec3 s = glm::abs(scale);
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; the floor keeps a zero size from reaching Bullet.
    return std::make_unique<btSphereShape>(std::max(radius_ * std::max({s.x, s.y, s.z}), 1e-4f));
}

}  // namespace eng
