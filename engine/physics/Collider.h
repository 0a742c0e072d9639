#pragma once
// Collider: a shape on a scene object. Attached to the nearest Rigidbody on its object or its
// ancestors, it becomes part of that body; without one it is static and follows its Transform.
// A trigger collider reports entries (OnTriggerEnter) and never pushes. Contacts and trigger entries
// are delivered to the components of the collider's object and, if different, of its body's object.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"

class btCollisionShape;
class btCollisionObject;

namespace eng {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    Collider(const Collider&);  // the compiler's, made where Bullet's types are complete
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void SetIsTrigger(bool trigger);
    const glm::vec3& center() const { return center_; }  // offset in the object's local space
    void SetCenter(const glm::vec3& center);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    Rigidbody* attachedRigidbody() const { return attached_; }
    std::uint32_t id() const { return id_; }  // unique while registered, 0 before

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape at the object's world scale, centred on the collider's centre. Null when the
    // settings give no usable shape (logged by the subclass). 'moving' is true for shapes that are
    // part of a dynamic or kinematic body.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool moving) = 0;
    // The shape's settings changed: it is rebuilt before the next step.
    void ShapeChanged();
    bool RefuseNonFinite(const char* what, const glm::vec3& v) const;
    bool RefuseNegative(const char* what, float v) const;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    // Settings (copied by clones).
    glm::vec3 center_{0.0f};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    bool trigger_ = false;

    // Simulation state.
    Fresh<PhysicsSystem*> system_{nullptr};
    Fresh<std::uint32_t> id_{0};
    Fresh<Rigidbody*> attached_{nullptr};
    Fresh<std::unique_ptr<btCollisionShape>> shape_;
    Fresh<std::unique_ptr<btCollisionObject>> object_;  // static or trigger object of its own
    Fresh<Transform*> parent_{nullptr};                // to notice re-parenting
    Fresh<glm::vec3> builtScale_{1.0f};
    Fresh<bool> builtMoving_{false};
    Fresh<int> layer_{0};
    Fresh<int> slot_{0};  // index in the attached body's collider list
    Fresh<bool> shapeDirty_{true};
    Fresh<bool> filterDirty_{false};
    Fresh<bool> inWorld_{false};
    Fresh<glm::vec3> relPosition_{0.0f};  // pose relative to the attached body, centre included
    Fresh<glm::quat> relRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Fresh<glm::vec3> syncedPosition_{0.0f};
    Fresh<glm::quat> syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Fresh<bool> badPoseLogged_{false};
};

}  // namespace eng
