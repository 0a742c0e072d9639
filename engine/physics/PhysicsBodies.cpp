// PhysicsSystem: colliders' shapes, which body each collider rides on, and the Bullet bodies built
// from them (shape, flags, mass properties, material, continuous collision).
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

// --- colliders -----------------------------------------------------------------------------------

void PhysicsSystem::PollColliders() {
    for (Collider* c : colliders_) {
        int layer = c->gameObject().layer();
        // layer_ is later used as a shift count and as a mask index, so an invalid layer falls
        // back to 0.
        if (!PhysicsLayers::Valid(layer)) layer = 0;
        if (layer != c->layer_) {
            c->layer_ = layer;
            c->filterDirty_ = true;
        }
        Transform* parent = c->transform().parent();
        if (parent != c->parent_) {
            c->parent_ = parent;
            topologyDirty_ = true;
        }
        if (c->shape_ && c->transform().lossyScale() != c->builtScale_) c->shapeDirty_ = true;
        // Colliders riding on a body away from its origin may be moved by game code (a weapon in
        // a hand); their place in the body's shape follows.
        Rigidbody* b = c->attached_;
        if (!b || c->shapeDirty_ || b->shapeDirty_ || !b->inWorld_) continue;
        // A solid collider that serves directly as the body's whole shape has no child transform
        // to move.
        if (!c->trigger_ && !b->compound_) continue;
        const glm::quat bInv = glm::inverse(b->transform().rotation());
        const glm::vec3 relP = bInv * (ColliderWorldCentre(*c) - b->transform().position());
        const glm::quat relQ = bInv * c->transform().rotation();
        // Rounding makes the pose wobble a little every step; only real moves count.
        if (glm::distance(relP, c->relPosition_) < 1e-5f &&
            std::abs(glm::dot(relQ, c->relRotation_)) > 1.0f - 1e-7f)
            continue;
        // The stored pose changes only when a move counts, so slow drift adds up against it until
        // it passes the threshold instead of being lost step by step.
        c->relPosition_ = relP;
        c->relRotation_ = relQ;
        if (!c->trigger_) {
            auto* compound = static_cast<btCompoundShape*>(b->ownShape_.get());
            if (c->slot_ < compound->getNumChildShapes())
                compound->updateChildTransform(c->slot_, ToBt(relP, relQ), true);
        }
    }
    for (Rigidbody* b : bodies_) {
        Transform* parent = b->transform().parent();
        if (parent != b->parent_) {
            b->parent_ = parent;
            topologyDirty_ = true;
        }
    }
}

void PhysicsSystem::ResolveAttachments() {
    topologyDirty_ = false;
    for (Collider* c : colliders_) {
        Rigidbody* found = nullptr;
        // The walk starts at the collider's own object and stops at the nearest body above it:
        // with bodies on both an arm and its hand, a collider under the hand rides on the hand.
        for (Transform* t = &c->transform(); t && !found; t = t->parent())
            for (Rigidbody* r : t->gameObject().GetComponents<Rigidbody>())
                if (r->system_ == this) {
                    found = r;
                    break;
                }
        if (found == c->attached_) continue;
        if (Rigidbody* old = c->attached_) {
            // The old body's compound may still point to this collider's shape, so the body leaves
            // the world before that shape is rebuilt; RebuildBody puts it back with a new one.
            RemoveBodyFromWorld(*old);
            old->shapeDirty_ = true;
        }
        if (found) found->shapeDirty_ = true;
        RemoveOwnObject(*c);
        c->attached_ = found;
        // BuildShape is told whether the collider moves, so a shape made for the old attachment
        // cannot be kept.
        c->shapeDirty_ = true;
    }
}

void PhysicsSystem::BuildColliderShape(Collider& c) {
    // Both users of the shape let go of it before the reset below: the collider's own object is
    // destroyed and the body is taken out of the world. Bullet holds raw pointers to shapes, so
    // freeing one still in use would leave the world reading freed memory.
    RemoveOwnObject(c);
    if (Rigidbody* b = c.attached_) {
        RemoveBodyFromWorld(*b);
        b->shapeDirty_ = true;
    }
    c.shape_.reset();
    const glm::vec3 scale = c.transform().lossyScale();
    // Cleared and recorded before the early returns, so a collider that cannot have a shape is not
    // tried again, with another error, on the next pass.
    c.shapeDirty_ = false;
    c.builtScale_ = scale;
    if (!IsFinite(scale)) {
        Log::Error("{} on '{}': its scale is not finite; it has no shape", c.TypeName(), c.name());
        return;
    }
    c.shape_ = c.BuildShape(scale, c.attached_ != nullptr);
    c.builtMoving_ = c.attached_ != nullptr;
    if (!c.shape_) return;
    c.shape_->setUserPointer(&c);
    // Solid colliders on a body are part of the body's shape; static colliders and triggers need
    // an object of their own.
    if (!c.attached_ || c.trigger_) AddOwnObject(c);
}

void PhysicsSystem::AddOwnObject(Collider& c) {
    if (!c.shape_) return;
    c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(&c);
    o.setUserIndex(kColliderObject);
    int flags = o.getCollisionFlags();
    flags |= c.attached_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(c.friction_);
    o.setRestitution(c.bounciness_);
    const Transform& t = c.transform();
    c.syncedPosition_ = t.position();
    c.syncedRotation_ = t.rotation();
    if (c.attached_) {
        const Rigidbody& b = *c.attached_;
        const glm::quat bInv = glm::inverse(b.transform().rotation());
        c.relPosition_ = bInv * (ColliderWorldCentre(c) - b.transform().position());
        c.relRotation_ = bInv * t.rotation();
    }
    o.setWorldTransform(ToBt(ColliderWorldCentre(c), t.rotation()));
    // Layer rules are not put into Bullet's group and mask. ObjectsMayCollide decides them, so the
    // object joins with the default group and the full mask.
    w_->world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    o.forceActivationState(c.attached_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.layer_ = PhysicsLayers::Valid(c.gameObject().layer()) ? c.gameObject().layer() : 0;
    c.inWorld_ = true;
}

void PhysicsSystem::RemoveOwnObject(Collider& c) {
    if (c.object_) {
        if (c.inWorld_) w_->world.removeCollisionObject(c.object_.get());
        c.object_.reset();
    }
    c.inWorld_ = false;
}

// --- bodies --------------------------------------------------------------------------------------

void PhysicsSystem::RemoveBodyFromWorld(Rigidbody& b) {
    if (b.inWorld_ && b.body_) w_->world.removeRigidBody(b.body_.get());
    b.inWorld_ = false;
}

void PhysicsSystem::RebuildBody(Rigidbody& b) {
    // Taking the body out and adding it again makes Bullet create its broadphase proxy from the
    // new shape and flags. ChooseBodyShape has to run before the other steps, which read the
    // shapeColliders_ and compound_ it fills in.
    RemoveBodyFromWorld(b);
    btCollisionShape* shape = ChooseBodyShape(b);
    SetBodyFlags(b);
    SetMassProperties(b, *shape);
    SetBodyMaterial(b);
    SetContinuousCollision(b, *shape);
    w_->world.addRigidBody(b.body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (b.kinematic_ || !b.joints_.empty()) b.body_->forceActivationState(DISABLE_DEACTIVATION);
    b.body_->activate(true);
    b.inWorld_ = true;
    b.shapeDirty_ = false;
}

btCollisionShape* PhysicsSystem::ChooseBodyShape(Rigidbody& b) {
    btRigidBody& body = *b.body_;
    b.shapeColliders_.clear();
    // The position in this list becomes slot_, the child index in the compound and the index
    // ColliderOf looks up, so the three must stay in step.
    for (Collider* c : colliders_)
        if (c->attached_ == &b && !c->trigger_ && c->shape_) b.shapeColliders_.push_back(c);

    const Transform& bt = b.transform();
    const glm::vec3 bp = bt.position();
    const glm::quat bInv = glm::inverse(bt.rotation());
    b.layerBits_ = 0;
    b.layerMask_ = 0;
    bool offset = false;
    for (std::size_t i = 0; i < b.shapeColliders_.size(); ++i) {
        Collider& c = *b.shapeColliders_[i];
        c.slot_ = static_cast<int>(i);
        c.relPosition_ = bInv * (ColliderWorldCentre(c) - bp);
        c.relRotation_ = bInv * c.transform().rotation();
        // A lone collider can be the body's shape only if its frame is the body's frame; a child
        // object or a shifted centre needs a compound to hold the displacement.
        offset = offset || &c.gameObject() != &b.gameObject() || c.center_ != glm::vec3(0.0f);
        // With colliders on layers 2 and 5, layerBits_ is 4 | 32 = 36, and layerMask_ joins what
        // either layer may meet.
        b.layerBits_ |= 1u << c.layer_;
        b.layerMask_ |= layers_.Mask(c.layer_);
    }
    // Triggers riding on the body still count for the broadphase of the body's own pairs.
    btCollisionShape* shape = &w_->empty;
    std::unique_ptr<btCollisionShape> own;
    if (b.shapeColliders_.size() == 1 && !offset) {
        shape = b.shapeColliders_[0]->shape_.get();
    } else if (!b.shapeColliders_.empty()) {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.shapeColliders_.size()));
        for (Collider* c : b.shapeColliders_)
            compound->addChildShape(ToBt(c->relPosition_, c->relRotation_), c->shape_.get());
        shape = compound.get();
        own = std::move(compound);
    }
    // The body is switched to the new shape before ownShape_ is replaced, because the replacement
    // frees the old compound that the body pointed to until now.
    body.setCollisionShape(shape);
    b.ownShape_ = std::move(own);
    b.compound_ = b.ownShape_ != nullptr;
    return shape;
}

void PhysicsSystem::SetBodyFlags(Rigidbody& b) {
    btRigidBody& body = *b.body_;
    int flags = body.getCollisionFlags();
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (b.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Compound bodies label each contact point with the collider it came from.
    if (b.compound_) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    body.setCollisionFlags(flags);
    int bodyFlags = body.getFlags();
    if (b.useGravity_ && !b.kinematic_)
        bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
    else
        bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(bodyFlags);
}

void PhysicsSystem::SetMassProperties(Rigidbody& b, btCollisionShape& shape) {
    btRigidBody& body = *b.body_;
    if (b.kinematic_) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        // A single convex shape gives its own inertia. Compounds, concave shapes and bodies
        // without colliders use a solid box instead: mass 12 and extents (1, 2, 0.4) give (4.16,
        // 1.16, 5). The extents are kept at 1e-3 or more, since Bullet takes a zero inertia
        // component as no turning about that axis.
        btVector3 inertia(0, 0, 0);
        if (b.shapeColliders_.size() == 1 && !b.compound_ && !shape.isConcave())
            shape.calculateLocalInertia(b.mass_, inertia);
        else
            inertia = ToBt(BoxInertia(b.mass_, glm::max(SolidExtents(b), glm::vec3(1e-3f))));
        body.setMassProps(b.mass_, inertia);
    }
    if (b.kinematic_ || !b.joints_.empty())
        body.forceActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION)
        body.forceActivationState(ACTIVE_TAG);
    body.updateInertiaTensor();
    // Bullet's default sleep thresholds (0.8 m/s, 1 rad/s) freeze slow bodies mid-motion.
    body.setSleepingThresholds(0.05f, 0.05f);
    // Gravity is set after the mass, because Bullet turns the acceleration into a force with the
    // body's current inverse mass.
    body.setGravity(b.useGravity_ && !b.kinematic_ ? ToBt(settings_.gravity) : btVector3(0, 0, 0));
    b.ApplyFactors();
    b.ApplyDamping();
}

glm::vec3 PhysicsSystem::SolidExtents(const Rigidbody& b) {
    // The bounds of the solid colliders (meshes add no inertia) as a box about the origin; meshes
    // only when there is nothing else.
    btVector3 lo(0, 0, 0), hi(0, 0, 0);
    bool any = false;
    // The second pass runs only if the first found no convex collider, and then accepts concave
    // ones.
    for (int pass = 0; pass < 2 && !any; ++pass) {
        for (Collider* c : b.shapeColliders_) {
            if (pass == 0 && c->shape_->isConcave()) continue;
            btVector3 cmin, cmax;
            c->shape_->getAabb(ToBt(c->relPosition_, c->relRotation_), cmin, cmax);
            if (!any) {
                lo = cmin;
                hi = cmax;
                any = true;
            } else {
                lo.setMin(cmin);
                hi.setMax(cmax);
            }
        }
    }
    // A body without solid colliders gets the extents of a cube with side 0.5, so it still has a
    // usable inertia.
    if (!any) return glm::vec3(0.5f);
    // The box is centred on the body's origin, so the farther side counts twice: x from -0.1 to
    // 0.5 gives 2 * 0.5 = 1, not 0.6.
    return 2.0f * glm::max(ToGlm(hi.absolute()), ToGlm(lo.absolute()));
}

void PhysicsSystem::SetBodyMaterial(Rigidbody& b) {
    // Bullet keeps one friction and one restitution per body, so the first solid collider in the
    // list speaks for all of them.
    const Collider* first = b.shapeColliders_.empty() ? nullptr : b.shapeColliders_[0];
    b.body_->setFriction(first ? first->friction_ : 0.6f);
    b.body_->setRestitution(first ? first->bounciness_ : 0.0f);
}

void PhysicsSystem::SetContinuousCollision(Rigidbody& b, btCollisionShape& shape) {
    btRigidBody& body = *b.body_;
    if (!b.continuous_ || b.shapeColliders_.empty()) {
        body.setCcdMotionThreshold(0.0f);
        return;
    }
    // Swept once it moves more than half its thinnest side in a substep.
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    // A 0.2 x 1 x 1 box gives r = 0.1: a motion threshold of 0.1 and a swept sphere of radius
    // 0.08, which fits inside the thinnest side. The floor of 1e-3 keeps the threshold of a flat
    // shape above zero, which would switch the sweep off.
    const float r = 0.5f * std::max(std::min({size.x(), size.y(), size.z()}), 1e-3f);
    body.setCcdMotionThreshold(r);
    body.setCcdSweptSphereRadius(0.8f * r);
}

}  // namespace eng
