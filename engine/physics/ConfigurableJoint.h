#pragma once
// ConfigurableJoint: ties its object's Rigidbody to a connected body (or to the world when there is
// none) at an anchor, with per-axis linear and angular motion, angular limits and two angular
// drives that pull the body towards a target rotation. Everything can change while running.
//
// Joint frame: X is `axis`, Y is `secondaryAxis` made perpendicular to X, Z = X × Y, all in the
// body's local space at `anchor`. The frame on the connected body is fixed where it lies when the
// joint is created, so the starting pose is the rest pose (angles 0).
//
// Target rotation: the drives turn the body (relative to the connected body, in the joint frame) to
// the inverse of the target rotation. A target that turns about +X by θ (θ = 2·atan2(x, w)) thus
// rotates the body by −θ about the joint's X axis. Limits use the same sign as targets: with the
// X axis along the body's +X, a positive X target and the high X limit flex a hip forwards.
// The target is stored exactly as given (the game bumps raw components); it is normalised only
// when it is turned into angles.
//
// Drives: the X drive acts about the joint's X axis, the YZ drive about Y and Z. A drive pushes
// spring × (target angle − angle) − damper × angular speed. It is solved implicitly each substep
// (see JointDriveMath.h), so stiff drives on light limbs stay stable.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>

#include "engine/physics/JointDrive.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"

namespace eng {
class JointConstraint;
}

namespace eng {

class PhysicsSystem;
class Rigidbody;

class ConfigurableJoint : public Component {
public:
    ENG_COMPONENT(ConfigurableJoint)

    enum class Motion { Locked, Limited, Free };

    ConfigurableJoint();
    ConfigurableJoint(const ConfigurableJoint&);
    ~ConfigurableJoint() override;

    Rigidbody* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    const glm::vec3& anchor() const { return anchor_; }
    void SetAnchor(const glm::vec3& anchor);
    const glm::vec3& axis() const { return axis_; }
    void SetAxis(const glm::vec3& axis);
    const glm::vec3& secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(const glm::vec3& axis);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    Motion xMotion() const { return linear_[0]; }
    Motion yMotion() const { return linear_[1]; }
    Motion zMotion() const { return linear_[2]; }
    void SetLinearMotion(Motion x, Motion y, Motion z);
    float linearLimit() const { return linearLimit_; }  // metres either way on Limited axes
    void SetLinearLimit(float limit);
    // The share of a locked axis's gap closed each step (0: the solver's default, a fifth). A light
    // limb swung hard drifts off its anchor with the default; closing more of the gap holds it on.
    float lockedGapShare() const { return lockedGapShare_; }
    void SetLockedGapShare(float share);
    // Once the anchors of a joint with all linear axes locked part by more than this (metres), the
    // body is moved back after each substep until they are this far apart. A hard knock can part
    // a chain faster than the solver closes it; this keeps the body in one piece. Infinite: off.
    float projectionDistance() const { return projectionDistance_; }
    void SetProjectionDistance(float distance);

    Motion angularXMotion() const { return angular_[0]; }
    Motion angularYMotion() const { return angular_[1]; }
    Motion angularZMotion() const { return angular_[2]; }
    void SetAngularMotion(Motion x, Motion y, Motion z);
    // Radians, in the sign of targets (see above).
    float lowAngularXLimit() const { return lowX_; }
    float highAngularXLimit() const { return highX_; }
    float angularYLimit() const { return limitY_; }
    float angularZLimit() const { return limitZ_; }
    void SetAngularXLimits(float low, float high);
    void SetAngularYLimit(float limit);  // symmetric; keep it below π/2
    void SetAngularZLimit(float limit);

    const glm::quat& targetRotation() const { return target_; }
    void SetTargetRotation(const glm::quat& target);
    const JointDrive& angularXDrive() const { return xDrive_; }
    void SetAngularXDrive(const JointDrive& drive);
    const JointDrive& angularYZDrive() const { return yzDrive_; }
    void SetAngularYZDrive(const JointDrive& drive);

    // The body's current rotation in target terms (the target at which the drives would rest now);
    // identity before the joint is simulated.
    glm::quat currentRotation() const;
    bool simulated() const { return constraint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    void MarkDirty();
    void ApplyLimits();
    void UpdateDrives(float substep);
    bool Projects() const;

    // Settings.
    Ref<Rigidbody> connectedBody_;
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    glm::vec3 secondaryAxis_{0.0f, 1.0f, 0.0f};
    bool enableCollision_ = false;
    Motion linear_[3] = {Motion::Locked, Motion::Locked, Motion::Locked};
    Motion angular_[3] = {Motion::Free, Motion::Free, Motion::Free};
    float linearLimit_ = 0.0f;
    float lockedGapShare_ = 0.0f;
    float projectionDistance_ = std::numeric_limits<float>::infinity();
    float lowX_ = 0.0f, highX_ = 0.0f, limitY_ = 0.0f, limitZ_ = 0.0f;
    glm::quat target_{1.0f, 0.0f, 0.0f, 0.0f};
    JointDrive xDrive_;
    JointDrive yzDrive_;

    // Simulation state.
    Fresh<PhysicsSystem*> system_{nullptr};
    Fresh<std::unique_ptr<JointConstraint>> constraint_;
    Fresh<Rigidbody*> bodyA_{nullptr};  // the bodies the constraint was built on
    Fresh<Rigidbody*> bodyB_{nullptr};
    Fresh<bool> rebuild_{true};  // (re)create the constraint at the next step
    Fresh<bool> limitsDirty_{true};
    Fresh<bool> missingBodyLogged_{false};
    // The drives' rest angles for restFor_: the target changes between steps, not between substeps.
    Fresh<bool> restKnown_{false};
    glm::quat restFor_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 rest_{0.0f};
};

}  // namespace eng
