/*
 * Turns a radius, an end-to-end height and an axis into a Bullet capsule at the object's scale.
 * The setters refuse bad numbers and keep the old value, and an accepted one marks the shape for
 * rebuilding.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"

namespace eng {

void CapsuleCollider::SetRadius(float radius) {
    if (RefuseNonFinite("radius", glm::vec3(radius))) return;
    if (RefuseNegative("radius", radius)) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (RefuseNonFinite("height", glm::vec3(height))) return;
    if (RefuseNegative("height", height)) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    direction_ = direction;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale, bool) {
    const glm::vec3 s = glm::abs(scale);
    const int axis = static_cast<int>(direction_);
    const float along = s[axis];
    // The remainder picks the two other axes: for Y (1) they are 2 and 0. A capsule's
    // cross-section is round, so the larger of the two scales sets the radius.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // With radius 0.5, height 2 and scale 1, the straight part is 2 - 2 * 0.5 = 1. A height below
    // the diameter gives 0, which leaves a sphere.
    const float r = std::max(radius_ * across, 1e-4f);
    // Bullet's height is the straight part between the caps.
    const float straight = std::max(height_ * along - 2.0f * r, 0.0f);
    switch (direction_) {
        case Direction::X:
            return std::make_unique<btCapsuleShapeX>(r, straight);
        case Direction::Z:
            return std::make_unique<btCapsuleShapeZ>(r, straight);
        case Direction::Y:
            break;
    }
    // Bullet's plain capsule stands along Y, so this case needs no class of its own.
    return std::make_unique<btCapsuleShape>(r, straight);
}

}  // namespace eng
