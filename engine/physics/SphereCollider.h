/*
 * A collider with one radius, scaled by the largest axis because a Bullet sphere cannot be
 * stretched into an ellipsoid.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
public:
    ENG_COMPONENT(SphereCollider)

    float radius() const { return radius_; }  // before the object's largest scale
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool moving) override;

private:
    float radius_ = 0.5f;
};

}  // namespace eng
