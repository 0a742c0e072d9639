#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    ENG_COMPONENT(BoxCollider)

    const glm::vec3& size() const { return size_; }  // full edge lengths, before the object's scale
    void SetSize(const glm::vec3& size);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool moving) override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace eng
