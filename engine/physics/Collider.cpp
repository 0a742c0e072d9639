/*
 * Ties a collider's life to the physics system and guards its settings. Enabling registers it,
 * disabling or destroying it unregisters it, and the setters check a value, store it and mark the
 * shape dirty instead of rebuilding at once. A refused value is logged and the old one stays.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/GameObject.h"

namespace eng {

Collider::Collider() = default;
Collider::Collider(const Collider&) = default;

Collider::~Collider() {
    if (system_) system_->Unregister(*this);
    // The system is looked up again instead of going through system_, so the id is forgotten even
    // when system_ is null.
    if (id_)
        if (PhysicsSystem* s = PhysicsSystem::Find()) s->ForgetCollider(id_);
}

void Collider::OnEnable() {
    PhysicsSystem::Get().Register(*this);
}

void Collider::OnDisable() {
    if (system_) system_->Unregister(*this);
}

void Collider::ShapeChanged() {
    // Only a flag is set, so several changes in a row can share one rebuild.
    shapeDirty_ = true;
}

bool Collider::RefuseNonFinite(const char* what, const glm::vec3& v) const {
    if (IsFinite(v)) return false;
    Log::Error("{} on '{}': refused a non-finite {}", TypeName(), name(), what);
    return true;
}

bool Collider::RefuseNegative(const char* what, float v) const {
    // NaN fails this comparison as well, so the setters test for non-finite values first to have
    // the right message logged.
    if (v >= 0.0f) return false;
    Log::Error("{} on '{}': refused a negative {} ({})", TypeName(), name(), what, v);
    return true;
}

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same value again returns early and causes no rebuild.
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    if (RefuseNonFinite("centre", center)) return;
    center_ = center;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    // The single number is spread over a vector to fit the check's parameter; the || stops at the
    // first refusal, so only one error is logged.
    if (RefuseNonFinite("friction", glm::vec3(friction)) || RefuseNegative("friction", friction)) return;
    friction_ = friction;
    ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    if (RefuseNonFinite("bounciness", glm::vec3(bounciness)) || RefuseNegative("bounciness", bounciness))
        return;
    bounciness_ = bounciness;
    ShapeChanged();
}

}  // namespace eng
