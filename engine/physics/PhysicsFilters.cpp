// PhysicsSystem: layers, ignored collider pairs and the broadphase filter built on them.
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

// --- layers --------------------------------------------------------------------------------------

void PhysicsSystem::SetLayers(const PhysicsLayers& layers) {
    layers_ = layers;
    for (Collider* c : colliders_) c->filterDirty_ = true;
}

void PhysicsSystem::SetLayerCollision(int a, int b, bool collide) {
    layers_.SetCollide(a, b, collide);
    for (Collider* c : colliders_)
        if (c->layer_ == a || c->layer_ == b) c->filterDirty_ = true;
}

void PhysicsSystem::RefreshFilter(Collider& c) {
    // Bullet keeps the pairs it has already found, so a changed rule takes effect for them only
    // when the proxy is refreshed and the filter is asked again.
    if (c.object_ && c.inWorld_) w_->world.refreshBroadphaseProxy(c.object_.get());
    // A trigger's layer is not part of its body's bits, so it needs no body refresh. The bits are
    // gathered anew from zero, because another solid collider may still use the layer this one has
    // left.
    if (Rigidbody* b = c.attached_; b && b->inWorld_ && !c.trigger_) {
        b->layerBits_ = 0;
        b->layerMask_ = 0;
        for (Collider* s : b->shapeColliders_) {
            b->layerBits_ |= 1u << s->layer_;
            b->layerMask_ |= layers_.Mask(s->layer_);
        }
        w_->world.refreshBroadphaseProxy(b->body_.get());
    }
}

// --- ignored pairs -------------------------------------------------------------------------------

std::uint64_t PhysicsSystem::PairKey(std::uint32_t a, std::uint32_t b) {
    // The smaller id goes into the high half, so (7, 3) and (3, 7) give the same key, 3 << 32 | 7.
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

void PhysicsSystem::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    // Colliders get their id on first use, so pairs can be set up before they are enabled.
    if (!a.id_) a.id_ = ++nextColliderId_;
    if (!b.id_) b.id_ = ++nextColliderId_;
    const std::uint64_t key = PairKey(a.id_, b.id_);
    if (ignore) {
        // The partner lists grow only when the key is new, so ignoring the same pair twice leaves
        // no duplicates in them.
        if (ignored_.insert(key).second) {
            ignoredPartners_[a.id_].push_back(b.id_);
            ignoredPartners_[b.id_].push_back(a.id_);
        }
    } else if (ignored_.erase(key)) {
        auto drop = [&](std::uint32_t from, std::uint32_t partner) {
            auto& v = ignoredPartners_[from];
            v.erase(std::remove(v.begin(), v.end(), partner), v.end());
        };
        drop(a.id_, b.id_);
        drop(b.id_, a.id_);
    }
    a.filterDirty_ = true;
    b.filterDirty_ = true;
}

bool PhysicsSystem::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return a.id_ && b.id_ && ignored_.count(PairKey(a.id_, b.id_)) > 0;
}

void PhysicsSystem::ForgetCollider(std::uint32_t id) {
    auto it = ignoredPartners_.find(id);
    if (it == ignoredPartners_.end()) return;
    // The partner list finds the keys to erase without a scan of ignored_. Removing id from a
    // partner's list cannot change the list being walked, because IgnoreCollision refuses to pair
    // a collider with itself.
    for (std::uint32_t partner : it->second) {
        ignored_.erase(PairKey(id, partner));
        auto p = ignoredPartners_.find(partner);
        if (p != ignoredPartners_.end())
            p->second.erase(std::remove(p->second.begin(), p->second.end(), id), p->second.end());
    }
    ignoredPartners_.erase(id);
}

// --- what may collide ----------------------------------------------------------------------------

bool PhysicsSystem::ShouldCollide(const Collider& a, const Collider& b) const {
    if (&a == &b) return false;
    // Two static colliders both have a null attached_, which must not pass for a shared body.
    if (a.attached_ && a.attached_ == b.attached_) return false;
    if (!layers_.Collide(a.layer_, b.layer_)) return false;
    if (!ignored_.empty() && ignored_.count(PairKey(a.id_, b.id_))) return false;
    return true;
}

bool PhysicsSystem::ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    struct Side {
        const Rigidbody* body = nullptr;
        const Collider* single = nullptr;
        std::uint32_t bits = 0, mask = 0;
        bool moving = false;
    };
    auto side = [this](const btCollisionObject* o) {
        // An object with neither user index keeps bits and mask at 0, so the mask test below
        // rejects it. A body without solid colliders ends the same way.
        Side s;
        if (o->getUserIndex() == kBodyObject) {
            const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
            s.body = rb;
            // A compound has no single collider, so an ignored pair cannot be settled for it here.
            // Its objects are let through, and GatherContacts asks ShouldCollide about each pair
            // of colliders.
            s.single = !rb->compound_ && !rb->shapeColliders_.empty() ? rb->shapeColliders_[0] : nullptr;
            s.bits = rb->layerBits_;
            s.mask = rb->layerMask_;
            s.moving = true;
        } else if (o->getUserIndex() == kColliderObject) {
            const auto* c = static_cast<const Collider*>(o->getUserPointer());
            s.body = c->attached_;
            s.single = c;
            s.bits = 1u << c->layer_;
            s.mask = layers_.Mask(c->layer_);
            s.moving = c->attached_ != nullptr;
        }
        return s;
    };
    const Side sa = side(a), sb = side(b);
    if (!sa.moving && !sb.moving) return false;
    if (sa.body && sa.body == sb.body) return false;
    // One matching layer is enough: a body with colliders on layers 2 and 5, of which only 5 may
    // meet layer 3, is still paired with a collider on layer 3.
    if (!(sa.mask & sb.bits)) return false;
    if (sa.single && sb.single && !ignored_.empty() &&
        ignored_.count(PairKey(sa.single->id_, sb.single->id_)))
        return false;
    return true;
}

}  // namespace eng
