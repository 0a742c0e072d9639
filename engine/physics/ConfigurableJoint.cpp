/*
 * Turns a joint's settings into limits, motors and springs on a Bullet constraint. Setters that
 * take numbers log and keep the old value when they refuse one. Accepted settings reach the
 * constraint by three routes: a new body, frame or collision choice raises rebuild_, new motions
 * or limits raise limitsDirty_ for ApplyLimits, and targets and drives are just stored, because
 * UpdateDrives reads them afresh at each call. Until constraint_ exists, settings are only kept
 * and currentRotation gives identity.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/log/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/JointConstraint.h"
#include "engine/physics/JointDriveMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace {
// Bullet bounds a motor row's impulse by its maximum motor force divided by the step rate, so
// the force is passed as it is.
float MotorLimit(float maximumForce) {
    // An infinite maximumForce is legal (DriveIsValid lets it through) and means no bound; the
    // largest float stands in for it so that the motor gets a finite number.
    return std::isfinite(maximumForce) ? maximumForce : std::numeric_limits<float>::max();
}
}  // namespace

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::ConfigurableJoint(const ConfigurableJoint&) = default;  // Bullet's types are complete here

ConfigurableJoint::~ConfigurableJoint() {
    // Done in the destructor's body, while the members, constraint_ among them, are still alive
    // for Unregister to use.
    if (system_) system_->Unregister(*this);
}

void ConfigurableJoint::OnEnable() {
    PhysicsSystem::Get().Register(*this);
}

void ConfigurableJoint::OnDisable() {
    if (system_) system_->Unregister(*this);
}

// Only raises a flag, so several setters called in a row cost one ApplyLimits.
void ConfigurableJoint::MarkDirty() {
    limitsDirty_ = true;
}

// Null is accepted and ties the joint to the world. The rebuild fixes the frames anew, so the pose
// at that moment becomes the rest pose from which limits and targets are measured; the same goes
// for the other setters that raise rebuild_.
void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    rebuild_ = true;
}

void ConfigurableJoint::SetAnchor(const glm::vec3& anchor) {
    if (!IsFinite(anchor)) {
        Log::Error("ConfigurableJoint on '{}': refused a non-finite anchor", name());
        return;
    }
    anchor_ = anchor;
    rebuild_ = true;
}

void ConfigurableJoint::SetAxis(const glm::vec3& axis) {
    // The test is on the squared length, so axes shorter than about 1e-6 are refused. Any other
    // length is stored as given, not normalised.
    if (!IsFinite(axis) || glm::dot(axis, axis) < 1e-12f) {
        Log::Error("ConfigurableJoint on '{}': refused an axis that is zero or not finite", name());
        return;
    }
    axis_ = axis;
    rebuild_ = true;
}

void ConfigurableJoint::SetSecondaryAxis(const glm::vec3& axis) {
    if (!IsFinite(axis) || glm::dot(axis, axis) < 1e-12f) {
        Log::Error("ConfigurableJoint on '{}': refused a secondary axis that is zero or not finite", name());
        return;
    }
    secondaryAxis_ = axis;
    rebuild_ = true;
}

void ConfigurableJoint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    rebuild_ = true;
}

void ConfigurableJoint::SetLinearMotion(Motion x, Motion y, Motion z) {
    linear_[0] = x;
    linear_[1] = y;
    linear_[2] = z;
    MarkDirty();
    // Projects() depends on the linear motions, so the system is told here as well as in
    // SetProjectionDistance.
    if (system_) system_->JointsChanged();
}

void ConfigurableJoint::SetLinearLimit(float limit) {
    // A negative limit would do the opposite of limiting: -1 would give a lower bound of 1 and an
    // upper of -1, which ApplyLimits uses to mean free. NaN needs the isfinite test, since NaN < 0
    // is false.
    if (!std::isfinite(limit) || limit < 0.0f) {
        Log::Error("ConfigurableJoint on '{}': refused linear limit {}", name(), limit);
        return;
    }
    linearLimit_ = limit;
    MarkDirty();
}

void ConfigurableJoint::SetLockedGapShare(float share) {
    if (!std::isfinite(share) || share < 0.0f || share > 1.0f) {
        Log::Error("ConfigurableJoint on '{}': refused locked gap share {}", name(), share);
        return;
    }
    lockedGapShare_ = share;
    MarkDirty();
}

void ConfigurableJoint::SetProjectionDistance(float distance) {
    // Tests for NaN rather than for any non-finite value, because infinity is the setting that
    // turns projection off.
    if (std::isnan(distance) || distance < 0.0f) {
        Log::Error("ConfigurableJoint on '{}': refused projection distance {}", name(), distance);
        return;
    }
    projectionDistance_ = distance;
    if (system_) system_->JointsChanged();
}

// Needs a second body as well as a constraint, so a joint tied to the world never projects. One
// linear axis that is not Locked is enough to rule it out, since the anchors may then part by
// design.
bool ConfigurableJoint::Projects() const {
    return constraint_ && bodyB_ && std::isfinite(projectionDistance_) && linear_[0] == Motion::Locked &&
           linear_[1] == Motion::Locked && linear_[2] == Motion::Locked;
}

void ConfigurableJoint::SetAngularMotion(Motion x, Motion y, Motion z) {
    angular_[0] = x;
    angular_[1] = y;
    angular_[2] = z;
    MarkDirty();
}

void ConfigurableJoint::SetAngularXLimits(float low, float high) {
    // Equal limits pass and pin the angle to one value. Zero need not lie between them: 0.2..0.5
    // is accepted although it leaves out the rest pose.
    if (!std::isfinite(low) || !std::isfinite(high) || low > high) {
        Log::Error("ConfigurableJoint on '{}': refused X limits {}..{}", name(), low, high);
        return;
    }
    lowX_ = low;
    highX_ = high;
    MarkDirty();
}

void ConfigurableJoint::SetAngularYLimit(float limit) {
    if (!std::isfinite(limit) || limit < 0.0f) {
        Log::Error("ConfigurableJoint on '{}': refused Y limit {}", name(), limit);
        return;
    }
    limitY_ = limit;
    MarkDirty();
}

void ConfigurableJoint::SetAngularZLimit(float limit) {
    if (!std::isfinite(limit) || limit < 0.0f) {
        Log::Error("ConfigurableJoint on '{}': refused Z limit {}", name(), limit);
        return;
    }
    limitZ_ = limit;
    MarkDirty();
}

// Raises no flag: UpdateDrives notices the new value by comparing it with the one it last
// converted.
void ConfigurableJoint::SetTargetRotation(const glm::quat& target) {
    if (!IsFinite(target)) {
        Log::Error("ConfigurableJoint on '{}': refused a non-finite target rotation", name());
        return;
    }
    target_ = target;
}

namespace {
// Spring and damper must be finite, but maximumForce may be infinite; see MotorLimit.
bool DriveIsValid(const JointDrive& d) {
    return std::isfinite(d.positionSpring) && std::isfinite(d.positionDamper) && d.positionSpring >= 0.0f &&
           d.positionDamper >= 0.0f && !std::isnan(d.maximumForce) && d.maximumForce >= 0.0f;
}
}  // namespace

void ConfigurableJoint::SetAngularXDrive(const JointDrive& drive) {
    if (!DriveIsValid(drive)) {
        Log::Error("ConfigurableJoint on '{}': refused X drive ({}, {}, {})", name(), drive.positionSpring,
                   drive.positionDamper, drive.maximumForce);
        return;
    }
    xDrive_ = drive;
}

void ConfigurableJoint::SetAngularYZDrive(const JointDrive& drive) {
    if (!DriveIsValid(drive)) {
        Log::Error("ConfigurableJoint on '{}': refused YZ drive ({}, {}, {})", name(), drive.positionSpring,
                   drive.positionDamper, drive.maximumForce);
        return;
    }
    yzDrive_ = drive;
}

void ConfigurableJoint::ApplyLimits() {
    // Lowered even when there is no constraint to write to, so a constraint made later needs a
    // call of its own.
    limitsDirty_ = false;
    JointConstraint* c = constraint_.get();
    if (!c) return;
    c->Forget();
    for (int i = 0; i < 3; ++i) {
        switch (linear_[i]) {
            case Motion::Locked:
                c->setLimit(i, 0.0f, 0.0f);
                // A share of 0 writes nothing, which leaves the solver's default in force.
                if (lockedGapShare_ > 0.0f) c->setParam(BT_CONSTRAINT_STOP_ERP, lockedGapShare_, i);
                break;
            case Motion::Limited:
                c->setLimit(i, -linearLimit_, linearLimit_);
                break;
            case Motion::Free:
                c->setLimit(i, 1.0f, 0.0f);  // lower above upper: free
                break;
        }
    }
    // Bullet measures angles the other way round from targets, hence the reversed limits.
    const float low[3] = {lowX_, -limitY_, -limitZ_};
    const float high[3] = {highX_, limitY_, limitZ_};
    for (int i = 0; i < 3; ++i) {
        switch (angular_[i]) {
            case Motion::Locked:
                c->setLimit(3 + i, 0.0f, 0.0f);
                break;
            case Motion::Limited:
                // X limits of -0.5..1.0 reach Bullet as -1.0..0.5. Locked needs no such turn, as 0
                // is its own mirror image.
                c->setLimitReversed(3 + i, low[i], high[i]);
                break;
            case Motion::Free:
                c->setLimit(3 + i, 1.0f, 0.0f);
                break;
        }
    }
}

// Picks a motor row or a spring for each angular axis from the pose at this moment, so it has to
// run again whenever the bodies have moved.
void ConfigurableJoint::UpdateDrives(float substep) {
    JointConstraint* c = constraint_.get();
    if (!c) return;
    // getAxis and getAngle below return values cached by this call; without it they would describe
    // an earlier pose.
    c->CalculateTransforms();
    // Compared bit for bit: -0 and 0 would compare equal yet may turn into different angles.
    if (!restKnown_ || std::memcmp(&restFor_, &target_, sizeof target_) != 0) {
        rest_ = DriveEquilibrium(target_);
        restFor_ = target_;
        restKnown_ = true;
    }
    const glm::vec3 rest = rest_;
    const btRigidBody& a = c->getRigidBodyA();
    const btRigidBody& b = c->getRigidBodyB();
    for (int i = 0; i < 3; ++i) {
        const int axis = 3 + i;
        const JointDrive& drive = i == 0 ? xDrive_ : yzDrive_;
        // Both are switched off, not just skipped, because an earlier call may have left either
        // one on.
        if (angular_[i] == Motion::Locked || !drive.active()) {
            c->enableMotor(axis, false);
            c->enableSpring(axis, false);
            continue;
        }
        const btVector3 ax = c->getAxis(i);
        // The inverse inertia of both bodies about this axis, summed; its reciprocal is the
        // inertia the drive has to turn. With 2 and 3 the sum is 5 and the inertia 0.2.
        const float inverse =
            ax.dot(a.getInvInertiaTensorWorld() * ax) + ax.dot(b.getInvInertiaTensorWorld() * ax);
        // Zero when neither body can turn about the axis, which would make the division below
        // infinite. Written as a negated test so that NaN ends up here too.
        if (!(inverse > 0.0f)) {
            c->enableMotor(axis, false);
            c->enableSpring(axis, false);
            continue;
        }
        const float angle = c->getAngle(i);
        // Wrapped so that the drive takes the short way round: angle 3.0 and rest -3.0 differ by
        // 6.0, which is about -0.28 after a full turn is taken off.
        const float error = WrapAngle(angle - rest[i]);
        const DriveRow row =
            ImplicitDriveRow(drive.positionSpring, drive.positionDamper, substep, 1.0f / inverse, error);
        // The kind may change from one call to the next, so each branch first switches off what
        // the other uses; otherwise both would push on the axis.
        if (row.kind == DriveRow::Kind::Motor) {
            c->enableSpring(axis, false);
            c->enableMotor(axis, true);
            c->setTargetVelocity(axis, row.targetVelocity);
            c->setMaxMotorForce(axis, MotorLimit(drive.maximumForce));
            c->setParam(BT_CONSTRAINT_CFM, row.cfm, axis);
        } else {
            c->enableMotor(axis, false);
            c->enableSpring(axis, true);
            // The false keeps Bullet from lowering the stiffness, and below the damping, for the
            // sake of stability.
            c->setStiffness(axis, drive.positionSpring, false);
            c->setDamping(axis, drive.positionDamper, false);
            // Not rest[i], which may lie a full turn away: in the example above this gives about
            // 3.28, a short step from 3.0, where -3.0 would pull the long way back.
            c->setEquilibriumPoint(axis, angle - error);
        }
    }
}

glm::quat ConfigurableJoint::currentRotation() const {
    if (!constraint_) return glm::quat(1, 0, 0, 0);
    // Built from the bodies' present transforms, not from the angles cached by
    // CalculateTransforms, so it can be called at any time.
    const btTransform ta = constraint_->getRigidBodyA().getWorldTransform() * constraint_->getFrameOffsetA();
    const btTransform tb = constraint_->getRigidBodyB().getWorldTransform() * constraint_->getFrameOffsetB();
    const btQuaternion relative = tb.getRotation().inverse() * ta.getRotation();
    // relative is A's frame seen from B's. Targets run the other way, so a body turned by -0.5
    // about X reads as a target of +0.5.
    return glm::normalize(ToGlm(relative.inverse()));
}

}  // namespace eng
