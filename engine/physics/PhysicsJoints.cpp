// PhysicsSystem: the Bullet constraints behind ConfigurableJoints, and their projection.

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/JointConstraint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace eng {

using namespace physics_internal;

// --- constraints ---------------------------------------------------------------------------------

void PhysicsSystem::CreateJoints() {
    for (ConfigurableJoint* j : joints_) {
        if (!j->rebuild_) {
            // Changed limits are applied to the existing constraint; its bodies and frames are
            // given when it is made, so changing those takes a rebuild.
            if (j->constraint_ && j->limitsDirty_) j->ApplyLimits();
            continue;
        }
        Rigidbody* a = nullptr;
        for (Rigidbody* r : j->gameObject().GetComponents<Rigidbody>())
            if (r->system_ == this) a = r;
        if (!a) {
            // If the object has a Rigidbody that is not in this system, the joint waits without an
            // error.
            if (!j->missingBodyLogged_ && !j->GetComponent<Rigidbody>())
                Log::Error("ConfigurableJoint on '{}' needs a Rigidbody on the same object", j->name());
            j->missingBodyLogged_ = true;
            continue;
        }
        Rigidbody* b = j->connectedBody_.Get();
        if (b == a) {
            if (!j->missingBodyLogged_)
                Log::Error("ConfigurableJoint on '{}' is connected to its own body", j->name());
            j->missingBodyLogged_ = true;
            continue;
        }
        // A connected body that is switched off is waited for; a destroyed one leaves the world.
        if (!a->inWorld_ || (b && (b->system_ != this || !b->inWorld_))) continue;
        DestroyConstraint(*j);

        glm::vec3 x = j->axis_, y = j->secondaryAxis_;
        if (glm::dot(x, x) < 1e-12f) x = glm::vec3(1, 0, 0);
        x = glm::normalize(x);
        // Removes the part of y that lies along x, leaving the two at right angles: x = (1, 0, 0)
        // and y = (1, 1, 0) give (0, 1, 0).
        y = y - glm::dot(y, x) * x;
        // With y parallel to x nothing is left to normalize, so a world axis well away from x
        // takes its place: x = (0, 1, 0) gives y = (0, 0, 1).
        if (glm::dot(y, y) < 1e-12f)
            y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) - x.y * x : glm::vec3(0, 0, 1) - x.z * x;
        y = glm::normalize(y);
        const glm::vec3 z = glm::cross(x, y);
        // btMatrix3x3 takes its values row by row, so the joint's axes become the columns.
        const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        const btTransform frameA(basis, ToBt(j->anchor_ * a->transform().lossyScale()));
        const btTransform jointWorld = a->body_->getWorldTransform() * frameA;
        btRigidBody& rbB = b ? *b->body_ : btTypedConstraint::getFixedBody();
        // Both frames describe the same place at this moment, so the present pose becomes the
        // joint's rest pose. For an unrotated b at (1, 0, 0) and a joint at (1, 2, 0), frameB's
        // origin is (0, 2, 0). The fixed body sits at the world origin, so there the world frame
        // serves as it is.
        const btTransform frameB = b ? rbB.getWorldTransform().inverse() * jointWorld : jointWorld;
        j->constraint_ = std::make_unique<JointConstraint>(*a->body_, rbB, frameA, frameB, RO_XYZ);
        j->bodyA_ = a;
        j->bodyB_ = b;
        a->joints_.push_back(j);
        if (b) b->joints_.push_back(j);
        j->ApplyLimits();
        w_->world.addConstraint(j->constraint_.get(), b && !j->enableCollision_);
        a->body_->forceActivationState(DISABLE_DEACTIVATION);
        if (b) b->body_->forceActivationState(DISABLE_DEACTIVATION);
        j->rebuild_ = false;
        j->missingBodyLogged_ = false;
        projectionDirty_ = true;
    }
}

void PhysicsSystem::DestroyConstraint(ConfigurableJoint& j) {
    if (j.constraint_) {
        // The world holds a raw pointer to the constraint, so it has to be removed there before it
        // is freed.
        w_->world.removeConstraint(j.constraint_.get());
        j.constraint_.reset();
    }
    auto drop = [&](Rigidbody* b) {
        if (b) b->joints_.erase(std::remove(b->joints_.begin(), b->joints_.end(), &j), b->joints_.end());
    };
    drop(j.bodyA_);
    drop(j.bodyB_);
    j.bodyA_ = nullptr;
    j.bodyB_ = nullptr;
    projectionDirty_ = true;
}

// --- projection ----------------------------------------------------------------------------------

void PhysicsSystem::ProjectJoints() {
    if (projectionDirty_) {
        projectionDirty_ = false;
        projected_.clear();
        for (ConfigurableJoint* j : joints_)
            if (j->Projects()) projected_.push_back(j);
        // A joint is projected after the joint that holds its connected body, so moving a body
        // never reopens a gap closed before it.
        auto depth = [](const ConfigurableJoint* j) {
            // For three bodies hanging in a chain from the world, the joints get depths 0, 1 and 2
            // from the top down. The limit of 64 ends the walk when joints form a ring.
            int d = 0;
            for (const Rigidbody* b = j->bodyB_; b && d < 64; ++d) {
                const Rigidbody* up = nullptr;
                for (const ConfigurableJoint* k : b->joints_)
                    if (k->bodyA_ == b) up = k->bodyB_;
                b = up;
            }
            return d;
        };
        std::stable_sort(
            projected_.begin(), projected_.end(),
            [&](const ConfigurableJoint* a, const ConfigurableJoint* b) { return depth(a) < depth(b); });
    }
    for (ConfigurableJoint* j : projected_) {
        btGeneric6DofSpring2Constraint& c = *j->constraint_;
        btRigidBody& a = c.getRigidBodyA();
        const btVector3 onA = a.getWorldTransform() * c.getFrameOffsetA().getOrigin();
        const btVector3 onB = c.getRigidBodyB().getWorldTransform() * c.getFrameOffsetB().getOrigin();
        const btVector3 gap = onB - onA;
        const float length = gap.length();
        const float allowed = j->projectionDistance_;
        // Written as a negation so that a NaN length is skipped too. With allowed at 0 or more, a
        // zero length also stops here, before the division by it.
        if (!(length > allowed)) continue;
        // Only the position moves: the speeds stay for the solver to bring together.
        const btVector3 shift = gap * ((length - allowed) / length);
        // Body a takes the whole correction and its partner stays put: a gap of 0.5 with 0.1
        // allowed moves a by 0.4 and leaves 0.1.
        a.getWorldTransform().setOrigin(a.getWorldTransform().getOrigin() + shift);
        // Bullet fills motion states from the interpolation transform, so it has to follow the
        // corrected position.
        a.setInterpolationWorldTransform(a.getWorldTransform());
    }
}

}  // namespace eng
