// PhysicsSystem: contacts and trigger entries gathered during the substeps and delivered after the step.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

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

// --- gathering -----------------------------------------------------------------------------------

bool PhysicsSystem::ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) {
    // Walk up from the leaf (a triangle, a compound child) to the collider's own shape.
    auto slot = [](const btCollisionObjectWrapper* w) {
        // The collider's own shape carries a user pointer, while Bullet's temporary triangles and
        // the body's compound do not. Its slot_ replaces Bullet's index in the point, so a hit on
        // a mesh triangle still names the collider; -1 means none was found.
        for (; w; w = w->m_parent)
            if (const void* c = w->getCollisionShape()->getUserPointer())
                return static_cast<const Collider*>(c)->slot_.value();
        return -1;
    };
    point.m_index0 = slot(w0);
    point.m_index1 = slot(w1);
    return true;
}

Collider* PhysicsSystem::ColliderOf(const btCollisionObject* object, int index) const {
    if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    const auto* b = static_cast<const Rigidbody*>(object->getUserPointer());
    const auto& list = b->shapeColliders_;
    // Without a compound the body has at most one solid collider, so the index is not needed and
    // may hold whatever Bullet put there.
    if (!b->compound_) return list.empty() ? nullptr : list[0];
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)]
                                                               : nullptr;
}

void PhysicsSystem::GatherContacts() {
    btCollisionDispatcher& d = w_->dispatcher;
    const int manifolds = d.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            // The broadphase tests a compound as a whole, with the layers of all its solid
            // colliders joined; here each pair of colliders is tested on its own.
            if (!c0 || !c1 || c0 == c1 || !ShouldCollide(*c0, *c1)) continue;
            const std::uint64_t key = PairKey(c0->id_, c1->id_);
            auto it = touching_.find(key);
            // At stamp 7, a stored 6 or 7 is a pair still in touch, refreshed without a new event
            // whatever its distance; a stored 5 has missed a whole count and has to enter again.
            if (it != touching_.end() && it->second + 1 >= stamp_) {
                it->second = stamp_;  // still touching, or already reported this step
                continue;
            }
            const bool trigger = c0->trigger_ || c1->trigger_;
            // Triggers need to touch or overlap, while solid pairs may still be kEnterDistance
            // apart. A point too far away does not end the search, since a later point of the same
            // pair may be close enough.
            if (pt.getDistance() > (trigger ? 0.0f : kEnterDistance)) continue;
            // Stamped at once, so the pair's remaining points, in this manifold or another, are
            // caught by the test above and one event is queued.
            touching_[key] = stamp_;
            PendingContact pc;
            pc.trigger = trigger;
            pc.a = c0;
            pc.b = c1;
            // Starts at k because earlier points of this pair were too far apart to count. Later
            // ones are taken whatever their distance.
            for (int q = k; q < count; ++q) {
                const btManifoldPoint& p = m->getContactPoint(q);
                if (ColliderOf(o0, p.m_index0) != c0 || ColliderOf(o1, p.m_index1) != c1) continue;
                ContactPoint cp;
                cp.point = 0.5f * (ToGlm(p.getPositionWorldOnA()) + ToGlm(p.getPositionWorldOnB()));
                cp.normal = ToGlm(p.m_normalWorldOnB);  // from B towards A: from the other towards a
                cp.separation = p.getDistance();
                pc.points.push_back(cp);
            }
            // Speeds from before the substep's solve: how fast they met, not how they rest.
            auto velocityAt = [](const btCollisionObject* o, const glm::vec3& at) {
                if (o->getUserIndex() != kBodyObject) return glm::vec3(0.0f);
                const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
                const glm::vec3 r = at - ToGlm(rb->body_->getCenterOfMassPosition());
                // Turning adds to the speed at the contact: 2 rad/s about z with r = (0.5, 0, 0)
                // adds (0, 1, 0).
                return rb->preStepVelocity_ + glm::cross(rb->preStepAngularVelocity_, r);
            };
            const glm::vec3 at = ToGlm(pt.getPositionWorldOnA());
            // The velocity of b as seen from a: when a falls at -5 along y onto a static b, this
            // is 0 - (-5) = +5. Deliver negates it for b.
            pc.relativeVelocity = velocityAt(o1, at) - velocityAt(o0, at);
            pending_.push_back(std::move(pc));
        }
    }
}

// --- delivery ------------------------------------------------------------------------------------

void PhysicsSystem::DispatchContacts() {
    if (pending_.empty()) return;
    // Callbacks run while the loop below goes on, so it works on a list of its own; contacts
    // queued meanwhile wait in pending_ for the next dispatch.
    std::vector<PendingContact> events = std::move(pending_);
    pending_.clear();
    for (const PendingContact& e : events) {
        // Locked for the whole delivery: a callback may destroy either side.
        std::shared_ptr<Collider> a = e.a.Lock();
        std::shared_ptr<Collider> b = e.b.Lock();
        if (!a || !b) continue;
        Deliver(*a, *b, e, true);
        Deliver(*b, *a, e, false);
    }
}

void PhysicsSystem::Deliver(Collider& self, Collider& other, const PendingContact& e, bool selfIsA) {
    // Callbacks of the first Deliver may destroy or switch off either side, so the second call has
    // to check again. The locks in DispatchContacts keep only the memory alive.
    if (self.destroyed() || other.destroyed()) return;
    if (self.gameObject().destroyed() || !self.gameObject().activeInHierarchy()) return;
    // What the Collision points at stays readable even if a callback destroys it at once.
    const std::shared_ptr<Object> keepOther = other.gameObject().SharedFromThis();
    const std::shared_ptr<Object> keepOtherBody =
        other.attached_ ? other.attached_->gameObject().SharedFromThis() : nullptr;
    Collision collision;
    if (!e.trigger) {
        collision.collider = &other;
        collision.rigidbody = other.attached_;
        collision.gameObject = &other.gameObject();
        collision.transform = &other.transform();
        collision.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
        collision.contacts.reserve(e.points.size());
        for (ContactPoint p : e.points) {
            if (!selfIsA) p.normal = -p.normal;
            p.thisCollider = &self;
            p.otherCollider = &other;
            collision.contacts.push_back(p);
        }
    }
    GameObject* receivers[2] = {&self.gameObject(), nullptr};
    // A collider on a child object also reports to its body's object; when both are the same
    // object, it is told once.
    if (self.attached_ && &self.attached_->gameObject() != &self.gameObject())
        receivers[1] = &self.attached_->gameObject();
    for (GameObject* go : receivers) {
        if (!go) continue;
        const std::shared_ptr<Object> keep = go->SharedFromThis();
        // A copy, because callbacks may add or remove components while the loop runs. The state is
        // checked before each call, so a component destroyed by an earlier one is passed over.
        const std::vector<std::shared_ptr<Component>> components = go->components();
        for (const auto& comp : components) {
            if (comp->destroyed() || go->destroyed() || !go->activeInHierarchy()) continue;
            if (e.trigger)
                comp->OnTriggerEnter(other);
            else
                comp->OnCollisionEnter(collision);
        }
    }
}

}  // namespace eng
