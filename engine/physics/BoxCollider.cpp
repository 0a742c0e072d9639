#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"

namespace eng {

void BoxCollider::SetSize(const glm::vec3& size) {
    if (RefuseNonFinite("size", size)) return;
    if (RefuseNegative("size", std::min({size.x, size.y, size.z}))) return;
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale, bool) {
    const glm::vec3 half = 0.5f * size_ * glm::abs(scale);
    // Bullet keeps a margin inside the box; very thin boxes need a margin thinner than themselves.
    auto shape = std::make_unique<btBoxShape>(ToBt(glm::max(half, glm::vec3(1e-4f))));
    const float thinnest = std::min({half.x, half.y, half.z});
    if (thinnest < 0.04f) shape->setMargin(std::max(thinnest * 0.5f, 1e-4f));
    return shape;
}

}  // namespace eng
