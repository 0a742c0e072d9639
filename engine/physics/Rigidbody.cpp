/*
 * Keeps the body's settings in plain fields and mirrors them into a Bullet body when there is one.
 * Damping, axis factors and velocities are pushed to the body at once, while mass, gravity,
 * kinematic and continuous changes only raise shapeDirty_. Forces and torques are summed into
 * pending fields and flagged by hasPending_. Getters read the live body when it exists and fall
 * back to the stored fields or the Transform.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/GameObject.h"

namespace eng {

Rigidbody::Rigidbody() = default;
Rigidbody::Rigidbody(const Rigidbody&) = default;

// system_ starts null, so a component that was never registered skips the call.
Rigidbody::~Rigidbody() {
    if (system_) system_->Unregister(*this);
}

void Rigidbody::OnEnable() {
    PhysicsSystem::Get().Register(*this);
}

void Rigidbody::OnDisable() {
    if (system_) system_->Unregister(*this);
}

// Returns true when the caller must stop; setters call it before storing anything, so a refused
// value leaves the old one in place.
bool Rigidbody::Refuse(const char* what, const glm::vec3& v) const {
    if (IsFinite(v)) return false;
    Log::Error("Rigidbody on '{}': refused a non-finite {} ({}, {}, {})", name(), what, v.x, v.y, v.z);
    return true;
}

void Rigidbody::SetMass(float mass) {
    // NaN compares false with 0, so the finite test is needed as well. AddForce divides by mass_,
    // which is why 0 is refused.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Log::Error("Rigidbody on '{}': refused mass {}; a mass must be finite and above 0", name(), mass);
        return;
    }
    mass_ = mass;
    shapeDirty_ = true;
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Log::Error("Rigidbody on '{}': refused drag {}", name(), drag);
        return;
    }
    drag_ = drag;
    ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Log::Error("Rigidbody on '{}': refused angular drag {}", name(), drag);
        return;
    }
    angularDrag_ = drag;
    ApplyDamping();
}

// Drag 0 gives damping 0; drag 1 gives 1 - e^-1, about 0.632, so about 0.368 of the velocity is
// left after a second. Since drag is never negative, the result stays within 0 to 1. Bullet takes
// both dampings in one call, so either setter sends both.
void Rigidbody::ApplyDamping() {
    if (!body_) return;
    // Bullet keeps (1 - damping) of the velocity per second.
    body_->setDamping(1.0f - std::exp(-drag_), 1.0f - std::exp(-angularDrag_));
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    shapeDirty_ = true;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again must not cause a rebuild or a topology notice.
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    shapeDirty_ = true;
    if (system_) system_->TopologyChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    ApplyFactors();
}

void Rigidbody::ApplyFactors() {
    if (!body_) return;
    // A frozen axis gets factor 0 and a free one 1: FreezePositionX with FreezeRotationZ gives lin
    // (0, 1, 1) and ang (1, 1, 0).
    auto free = [&](RigidbodyConstraints f) { return Has(constraints_, f) ? 0.0f : 1.0f; };
    const btVector3 lin(free(RigidbodyConstraints::FreezePositionX),
                        free(RigidbodyConstraints::FreezePositionY),
                        free(RigidbodyConstraints::FreezePositionZ));
    const btVector3 ang(free(RigidbodyConstraints::FreezeRotationX),
                        free(RigidbodyConstraints::FreezeRotationY),
                        free(RigidbodyConstraints::FreezeRotationZ));
    body_->setLinearFactor(lin);
    body_->setAngularFactor(ang);
    // The factors scale later forces and impulses, not motion the body already has, so speed along
    // a newly frozen axis is removed here.
    body_->setLinearVelocity(body_->getLinearVelocity() * lin);
    body_->setAngularVelocity(body_->getAngularVelocity() * ang);
    // A sleeping body would not respond to an axis that has just been freed.
    body_->activate(true);
}

void Rigidbody::SetContinuousCollision(bool continuous) {
    continuous_ = continuous;
    shapeDirty_ = true;
}

glm::vec3 Rigidbody::velocity() const {
    return body_ ? ToGlm(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (Refuse("velocity", v)) return;
    // Stored unmasked and before the body check, so a velocity set early is not lost. The body
    // gets the masked one: (3, 4, 5) with X frozen becomes (0, 4, 5).
    velocity_ = v;
    if (!body_) return;
    body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
    if (!kinematic_) body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return body_ ? ToGlm(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (Refuse("angular velocity", w)) return;
    angularVelocity_ = w;
    if (!body_) return;
    body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
    if (!kinematic_) body_->activate(true);
}

// Both branches compute v + w x r, with r measured from the centre. For v (1, 0, 0), w (0, 0, 2)
// and r (1, 0, 0) the result is (1, 2, 0).
glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    if (!body_) return velocity_ + glm::cross(angularVelocity_, worldPoint - transform().position());
    return ToGlm(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

// Reduces the four modes to two sums, a force and a velocity change. With mass 2, an input of (0,
// 10, 0) adds (0, 20, 0) to the force as Acceleration, and (0, 5, 0) to the velocity change as
// Impulse. The mass at the time of the call counts. Kinematic bodies ignore the call without a log
// line.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (Refuse("force", force) || kinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingForce_ += force * mass_;
            break;
        case ForceMode::Impulse:
            pendingImpulse_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            pendingImpulse_ += force;
            break;
    }
    hasPending_ = true;
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (Refuse("torque", torque) || kinematic_) return;
    // Modes that ask for a change of angular velocity go through the body's inertia.
    auto throughInertia = [&](const glm::vec3& w) {
        // With no body there is no tensor to read, so a tenth of the mass stands for the inertia
        // on each axis: mass 2 turns (0, 5, 0) into (0, 1, 0).
        if (!body_) return w * mass_ * 0.1f;
        const btMatrix3x3& invI = body_->getInvInertiaTensorWorld();
        // A zero determinant cannot be inverted; the identity then passes w through unchanged.
        const btMatrix3x3 inertia = invI.determinant() != 0 ? invI.inverse() : btMatrix3x3::getIdentity();
        return ToGlm(inertia * ToBt(w));
    };
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += torque;
            break;
        case ForceMode::Acceleration:
            pendingTorque_ += throughInertia(torque);
            break;
        case ForceMode::Impulse:
            // Unlike the linear impulse, this sum stays a torque impulse and is not divided by the
            // inertia.
            pendingAngularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            pendingAngularImpulse_ += throughInertia(torque);
            break;
    }
    hasPending_ = true;
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    // Both inputs are checked first, so a bad position cannot leave the force applied without its
    // torque.
    if (Refuse("force", force) || Refuse("force position", worldPoint)) return;
    AddForce(force, mode);
    // The lever arm runs from the body's origin: force (0, 0, 10) at offset (1, 0, 0) gives torque
    // (0, -10, 0).
    AddTorque(glm::cross(worldPoint - position(), force), mode);
}

glm::vec3 Rigidbody::position() const {
    return body_ && inWorld_ ? ToGlm(body_->getWorldTransform().getOrigin()) : transform().position();
}

glm::quat Rigidbody::rotation() const {
    return body_ && inWorld_ ? ToGlm(body_->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    if (Refuse("position", p)) return;
    transform().SetPosition(p);
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    // A squared length under 1e-12 is too close to zero to normalize; longer quaternions need not
    // be unit length.
    if (!IsFinite(q) || glm::dot(q, q) < 1e-12f) {
        Log::Error("Rigidbody on '{}': refused a rotation that is not finite or not a rotation", name());
        return;
    }
    transform().SetRotation(glm::normalize(q));
}

glm::vec3 Rigidbody::inertiaTensor() const {
    if (!body_) return glm::vec3(0.0f);
    const btVector3 inv = body_->getInvInertiaDiagLocal();
    // Bullet stores inverse moments, where 0 means the axis cannot be turned. That axis is
    // reported as 0 instead of dividing by zero: (0.5, 0, 2) gives (2, 0, 0.5).
    auto invert = [](float f) { return f > 0.0f ? 1.0f / f : 0.0f; };
    return glm::vec3(invert(inv.x()), invert(inv.y()), invert(inv.z()));
}

bool Rigidbody::IsSleeping() const {
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (body_) body_->activate(true);
}

void Rigidbody::Sleep() {
    // Bullet does not let setActivationState replace DISABLE_DEACTIVATION, so going on would stop
    // the body without putting it to sleep.
    if (!body_ || body_->getActivationState() == DISABLE_DEACTIVATION) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

}  // namespace eng
