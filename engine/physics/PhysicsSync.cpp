// PhysicsSystem: Transforms pushed into the world before the substeps, forces and kinematic moves
// between them, poses written back after.
#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace eng {

using namespace physics_internal;

// --- before the substeps -------------------------------------------------------------------------

void PhysicsSystem::PushTransforms() {
    // The synced pose is the last one on which Transform and body agreed. A difference from it
    // means that something other than the simulation moved the Transform.
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_) continue;
        const Transform& t = b->transform();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        // The error is logged once and again only after a finite pose has been seen in between.
        // Clearing kinematicMoving_ keeps BeforeSubstep from moving the body along an earlier
        // step's path.
        if (!IsFinite(p) || !IsFinite(q)) {
            if (!b->badPoseLogged_)
                Log::Error("Rigidbody on '{}': refused a non-finite Transform; the body stays where it was",
                           b->name());
            b->badPoseLogged_ = true;
            b->kinematicMoving_ = false;
            continue;
        }
        b->badPoseLogged_ = false;
        btRigidBody& body = *b->body_;
        if (b->kinematic_) {
            // A kinematic body does not jump. Its present pose becomes the start and the
            // Transform's pose the target, and BeforeSubstep moves it between the two.
            const btTransform& now = body.getWorldTransform();
            b->kinematicFromPosition_ = ToGlm(now.getOrigin());
            b->kinematicFromRotation_ = ToGlm(now.getRotation());
            b->kinematicMoving_ = p != b->kinematicFromPosition_ || q != b->kinematicFromRotation_;
            b->syncedPosition_ = p;
            b->syncedRotation_ = q;
        } else if (p != b->syncedPosition_ || q != b->syncedRotation_) {
            // Moved from code: the body jumps there.
            body.setWorldTransform(ToBt(p, q));
            // Bullet keeps a second pose for interpolation, which has to jump too or it would
            // still hold the old place. The velocities are left alone, so a moved body keeps its
            // speed.
            body.setInterpolationWorldTransform(ToBt(p, q));
            body.activate(true);
            b->syncedPosition_ = p;
            b->syncedRotation_ = q;
        }
    }
    for (Collider* c : colliders_) {
        // Only colliders without a body are handled here; those attached to one are placed from
        // its pose in BeforeSubstep.
        if (!c->object_ || c->attached_ || !c->inWorld_) continue;
        const Transform& t = c->transform();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        if (p == c->syncedPosition_ && q == c->syncedRotation_) continue;
        if (!IsFinite(p) || !IsFinite(q)) {
            if (!c->badPoseLogged_)
                Log::Error("{} on '{}': refused a non-finite Transform", c->TypeName(), c->name());
            c->badPoseLogged_ = true;
            continue;
        }
        c->badPoseLogged_ = false;
        c->syncedPosition_ = p;
        c->syncedRotation_ = q;
        c->object_->setWorldTransform(ToBt(ColliderWorldCentre(*c), q));
        // The world does not refresh the bounds of sleeping objects by itself, so a moved static
        // collider would otherwise still be looked for at its old place.
        w_->world.updateSingleAabb(c->object_.get());
    }
}

// Runs once per step, ahead of the substeps, so these velocity changes are made once however many
// substeps follow. Forces and torques are left to BeforeSubstep.
void PhysicsSystem::ApplyPending() {
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_ || !b->hasPending_ || b->kinematic_) continue;
        btRigidBody& body = *b->body_;
        if (b->pendingImpulse_ != glm::vec3(0.0f))
            body.setLinearVelocity(body.getLinearVelocity() +
                                   ToBt(b->pendingImpulse_) * body.getLinearFactor());
        // The inverse inertia tensor in world space turns the angular impulse into a change of
        // angular velocity; the angular factor then scales it per axis, down to nothing on a
        // locked one.
        if (b->pendingAngularImpulse_ != glm::vec3(0.0f))
            body.setAngularVelocity(body.getAngularVelocity() +
                                    (body.getInvInertiaTensorWorld() * ToBt(b->pendingAngularImpulse_)) *
                                        body.getAngularFactor());
        // Also needed when only a force or torque is pending, since Bullet does not move a
        // sleeping body.
        body.activate(true);
    }
}

// --- between substeps ----------------------------------------------------------------------------

void PhysicsSystem::BeforeSubstep(int substep, int substeps) {
    // The share of the move that is done when this substep ends. With 2 substeps t is 0.5 and then
    // 1.0, so a kinematic body going from x = 0 to x = 1 stands at 0.5, then at its target.
    const float t = static_cast<float>(substep + 1) / static_cast<float>(substeps);
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_) continue;
        btRigidBody& body = *b->body_;
        // Taken before Bullet steps, so these are the velocities from before this substep's
        // collisions are solved.
        b->preStepVelocity_ = ToGlm(body.getLinearVelocity());
        b->preStepAngularVelocity_ = ToGlm(body.getAngularVelocity());
        if (b->kinematic_) {
            if (!b->kinematicMoving_) continue;
            const glm::vec3 p = glm::mix(b->kinematicFromPosition_.value(), b->syncedPosition_.value(), t);
            const glm::quat q = glm::slerp(b->kinematicFromRotation_.value(), b->syncedRotation_.value(), t);
            body.setWorldTransform(ToBt(p, q));
        } else if (b->hasPending_) {
            // Bullet clears forces after each of its steps, so they are given again each substep.
            if (b->pendingForce_ != glm::vec3(0.0f)) body.applyCentralForce(ToBt(b->pendingForce_));
            if (b->pendingTorque_ != glm::vec3(0.0f)) body.applyTorque(ToBt(b->pendingTorque_));
        }
    }
    // Attached colliders with an object of their own ride along with the body. This loop comes
    // after the one above so that they follow the pose a kinematic body has just been given.
    for (Collider* c : colliders_) {
        if (!c->object_ || !c->attached_ || !c->inWorld_ || !c->attached_->inWorld_) continue;
        const btTransform& bt = c->attached_->body_->getWorldTransform();
        c->object_->setWorldTransform(bt * ToBt(c->relPosition_, c->relRotation_));
    }
}

// --- after the substeps --------------------------------------------------------------------------

void PhysicsSystem::WriteBack() {
    for (Rigidbody* b : writeOrder_) {
        if (!b->inWorld_ || b->kinematic_) continue;
        btRigidBody& body = *b->body_;
        const btTransform& t = body.getWorldTransform();
        // One bad number would spread through the Transform to its children, so the body returns
        // to its last synced pose without speed. The Transform is not written in this case.
        if (!IsFinite(t) || !IsFinite(body.getLinearVelocity()) || !IsFinite(body.getAngularVelocity())) {
            Log::Error("Rigidbody on '{}': the simulation went non-finite; put back at rest where it was",
                       b->name());
            body.setWorldTransform(ToBt(b->syncedPosition_, b->syncedRotation_));
            body.setInterpolationWorldTransform(body.getWorldTransform());
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        Transform& tr = b->transform();
        tr.SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
        // Read back from the Transform rather than taken from Bullet: passing through a parent can
        // round the pose a little. PushTransforms compares exactly, so storing Bullet's value
        // could look like a move from code and wake the body in each step.
        b->syncedPosition_ = tr.position();
        b->syncedRotation_ = tr.rotation();
    }
}

}  // namespace eng
