#pragma once
// Rigidbody: puts its object under the physics simulation. Its colliders are the enabled colliders
// on its object and on descendants that have no body of their own. The body's centre of mass is the
// object's origin. A dynamic body writes its pose to the Transform after each step; a kinematic body
// follows its Transform; moving a dynamic body's Transform from code teleports it.
//
// Forces and impulses are gathered and applied at the next physics step (as the game expects: a hit
// impulse survives a velocity set later in the same frame); velocities are set at once.
// Non-finite input is refused with a log line and never reaches the simulation.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"

class btRigidBody;
class btCollisionShape;

namespace eng {

class Collider;
class ConfigurableJoint;
class PhysicsSystem;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Per-axis freezes (world axes), removable at run time.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

class Rigidbody : public Component {
public:
    ENG_COMPONENT(Rigidbody)

    Rigidbody();
    Rigidbody(const Rigidbody&);  // the compiler's, made where Bullet's types are complete
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }  // per second, as 1 / (1 + drag·dt)
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return kinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    // Sweeps fast bodies so they do not pass through thin colliders.
    bool continuousCollision() const { return continuous_; }
    void SetContinuousCollision(bool continuous);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);  // the whole vector, vertical part included
    glm::vec3 angularVelocity() const;     // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& w);
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    glm::vec3 position() const;  // the simulated pose (the Transform's once written back)
    glm::quat rotation() const;
    // Moves the Transform: a kinematic body sweeps there during the next step (pushing what it
    // meets); a dynamic body jumps there.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    glm::vec3 inertiaTensor() const;  // principal moments in the body frame
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // The colliders simulated as part of this body (triggers excluded), as last built.
    const std::vector<Collider*>& colliders() const { return shapeColliders_; }
    bool simulated() const { return inWorld_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class ConfigurableJoint;

    btRigidBody* body() const { return body_.get(); }
    void ApplyFactors();
    void ApplyDamping();
    bool Refuse(const char* what, const glm::vec3& v) const;

    // Settings (copied by clones).
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool continuous_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    glm::vec3 velocity_{0.0f};  // used until the body exists
    glm::vec3 angularVelocity_{0.0f};

    // Simulation state (owned by the physics system while enabled).
    Fresh<PhysicsSystem*> system_{nullptr};
    Fresh<std::unique_ptr<btRigidBody>> body_;
    Fresh<std::unique_ptr<btCollisionShape>> ownShape_;  // compound or empty shape built for this body
    Fresh<std::vector<Collider*>> shapeColliders_;
    Fresh<std::vector<ConfigurableJoint*>> joints_;  // joints that use this body (either end)
    Fresh<bool> inWorld_{false};
    Fresh<bool> shapeDirty_{true};
    Fresh<bool> compound_{false};
    Fresh<glm::vec3> pendingForce_{0.0f};
    Fresh<glm::vec3> pendingTorque_{0.0f};
    Fresh<glm::vec3> pendingImpulse_{0.0f};         // as a velocity change
    Fresh<glm::vec3> pendingAngularImpulse_{0.0f};  // world torque impulse
    Fresh<bool> hasPending_{false};
    Fresh<glm::vec3> preStepVelocity_{0.0f};  // before the current substep: what a contact reports
    Fresh<glm::vec3> preStepAngularVelocity_{0.0f};
    Fresh<glm::vec3> syncedPosition_{0.0f};  // the Transform's world pose when last synchronised
    Fresh<glm::quat> syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Fresh<glm::vec3> kinematicFromPosition_{0.0f};  // where a kinematic body starts this step
    Fresh<glm::quat> kinematicFromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Fresh<bool> kinematicMoving_{false};
    Fresh<bool> badPoseLogged_{false};
    Fresh<Transform*> parent_{nullptr};  // to notice re-parenting
    Fresh<int> depth_{0};
    Fresh<std::uint32_t> layerMask_{0};  // union of its colliders' layers
    Fresh<std::uint32_t> layerBits_{0};
};

}  // namespace eng
