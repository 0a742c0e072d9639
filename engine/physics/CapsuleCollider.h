/*
 * A capsule-shaped collider whose settings are in local units and are scaled only when the shape
 * is built.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
public:
    ENG_COMPONENT(CapsuleCollider)

    enum class Direction { X = 0, Y = 1, Z = 2 };

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }  // end to end, caps included
    void SetHeight(float height);
    Direction direction() const { return direction_; }
    void SetDirection(Direction direction);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool moving) override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    // The enum's value also serves as an index into the scale vector, so X, Y and Z must stay 0, 1
    // and 2.
    Direction direction_ = Direction::Y;
};

}  // namespace eng
