#pragma once
// What the PhysicsSystem's sources share: the Bullet world and the small helpers about colliders.
// Private to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/ImpulseSolver.h"
#include "engine/physics/IslandWorld.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Transform.h"

namespace eng {

namespace physics_internal {
// What a Bullet object's user pointer is.
constexpr int kBodyObject = 1;      // a Rigidbody
constexpr int kColliderObject = 2;  // a static or trigger Collider with an object of its own

// A pair starts touching once its surfaces are this close; it stays touching while Bullet keeps
// any point (up to its contact breaking threshold), so resting contacts do not flicker.
constexpr float kEnterDistance = 1e-3f;

inline glm::vec3 ColliderWorldCentre(const Collider& c) {
    const Transform& t = c.transform();
    return t.position() + t.rotation() * (c.center() * t.lossyScale());
}

inline glm::vec3 BoxInertia(float mass, const glm::vec3& extents) {
    const glm::vec3 e2 = extents * extents;
    return mass / 12.0f * glm::vec3(e2.y + e2.z, e2.x + e2.z, e2.x + e2.y);
}
}  // namespace physics_internal

struct PhysicsSystem::World {
    struct Filter : btOverlapFilterCallback {
        PhysicsSystem* system = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return system->ObjectsMayCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                             static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    ImpulseSolver solver;
    IslandWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape empty;  // the shape of a body without colliders
    Filter filter;
};

}  // namespace eng
