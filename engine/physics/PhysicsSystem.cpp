// The PhysicsSystem's life, settings, registration and the fixed step's order. The rest lives beside it:
//   PhysicsFilters.cpp   layers, ignored pairs and what may collide
//   PhysicsBodies.cpp    colliders' shapes and the bodies built from them
//   PhysicsJoints.cpp    joints' constraints and their projection
//   PhysicsSync.cpp      Transforms in and out of the world around the substeps
//   PhysicsContacts.cpp  contacts gathered in the substeps and delivered after the step
#include "engine/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace eng {

using namespace physics_internal;

namespace {
// Bullet's compound callback is global; it reaches the running system through this.
PhysicsSystem* g_current = nullptr;
// What a system asking for 0 solver threads gets.
std::atomic<int> g_defaultSolverThreads{2};
}  // namespace

// --- creation ---------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : PhysicsSystem(Settings{}) {}

// Settings that make no sense are logged and replaced, so the system always starts with at least
// one substep and one solver iteration and with a finite gravity.
PhysicsSystem::PhysicsSystem(const Settings& settings)
    : settings_(settings), layers_(PhysicsLayers::FromAsset()), w_(std::make_unique<World>()) {
    if (settings_.substeps < 1) {
        Log::Error("physics: {} substeps make no sense; using 1", settings_.substeps);
        settings_.substeps = 1;
    }
    if (settings_.solverIterations < 1) {
        Log::Error("physics: {} solver iterations make no sense; using 1", settings_.solverIterations);
        settings_.solverIterations = 1;
    }
    if (!IsFinite(settings_.gravity)) {
        Log::Error("physics: refused a non-finite gravity");
        settings_.gravity = Settings{}.gravity;
    }
    if (settings_.solverThreads < 0 || settings_.solverThreads > 2) {
        Log::Error("physics: {} solver threads make no sense; using the default", settings_.solverThreads);
        settings_.solverThreads = 0;
    }
    // settings_ keeps the 0 that asks for the default; only the world gets the resolved number.
    w_->world.SetSolverThreads(settings_.solverThreads ? settings_.solverThreads
                                                       : g_defaultSolverThreads.load());
    // The pair cache and the filter hold plain pointers, the filter's leading back to this system,
    // so the system must stay at one address.
    w_->filter.system = this;
    w_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&w_->filter);
    w_->world.setGravity(ToBt(settings_.gravity));
    w_->world.getSolverInfo().m_numIterations = settings_.solverIterations;
    // Static colliders sleep; their bounds are refreshed only when they move.
    w_->world.setForceUpdateAllAabbs(false);
    // The Bullet hooks below are global to the process, so the system created last owns them. The
    // destructor clears them only if that is still this one.
    g_current = this;
    gContactAddedCallback = &PhysicsSystem::ContactAdded;
    gCompoundChildShapePairCallback = &PhysicsSystem::ChildPairFilter;
    gCompoundCompoundChildShapePairCallback = &PhysicsSystem::ChildPairFilter;
}

// The loops run over copies, because Unregister erases from the lists themselves. Joints go first
// since their constraints refer to bodies, and bodies go last.
PhysicsSystem::~PhysicsSystem() {
    // Whatever is still registered leaves the world before the world goes.
    for (ConfigurableJoint* j : std::vector<ConfigurableJoint*>(joints_)) Unregister(*j);
    for (Collider* c : std::vector<Collider*>(colliders_)) Unregister(*c);
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) Unregister(*b);
    if (g_current == this) {
        g_current = nullptr;
        gContactAddedCallback = nullptr;
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
}

PhysicsSystem& PhysicsSystem::Get() {
    Engine& engine = Engine::Get();
    if (auto* s = engine.GetSystem<PhysicsSystem>()) return *s;
    return *engine.AddSystem<PhysicsSystem>();
}

PhysicsSystem* PhysicsSystem::Find() {
    // Unlike Get(), this adds nothing, so callers must expect null.
    return Engine::Exists() ? Engine::Get().GetSystem<PhysicsSystem>() : nullptr;
}

// --- settings ---------------------------------------------------------------------------------

void PhysicsSystem::SetGravity(const glm::vec3& gravity) {
    if (!IsFinite(gravity)) {
        Log::Error("physics: refused a non-finite gravity");
        return;
    }
    settings_.gravity = gravity;
    w_->world.setGravity(ToBt(gravity));
    // Bullet's own setGravity passes over sleeping bodies. Giving each body the value and waking
    // it keeps a resting one from staying put under the old gravity.
    for (Rigidbody* b : bodies_) {
        if (!b->body_ || b->kinematic_ || !b->useGravity_) continue;
        b->body_->setGravity(ToBt(gravity));
        b->body_->activate(true);
    }
}

void PhysicsSystem::SetSubsteps(int substeps) {
    if (substeps < 1) {
        Log::Error("physics: {} substeps make no sense", substeps);
        return;
    }
    // Simulate reads this once at its start, so a change made by a contact callback counts from
    // the next step.
    settings_.substeps = substeps;
}

void PhysicsSystem::SetSolverThreads(int threads) {
    if (threads < 0 || threads > 2) {
        Log::Error("physics: {} solver threads make no sense", threads);
        return;
    }
    settings_.solverThreads = threads;
    // The default is looked up now. A later SetDefaultSolverThreads does not reach this system
    // until its thread count is set again.
    w_->world.SetSolverThreads(threads ? threads : g_defaultSolverThreads.load());
}

int PhysicsSystem::solverThreads() const {
    return w_->world.solverThreads();
}

int PhysicsSystem::solvedIslands() const {
    return w_->world.lastIslands();
}

void PhysicsSystem::SetDefaultSolverThreads(int threads) {
    // Out-of-range values are clamped without a message: 0 becomes 1 and 5 becomes 2. The stored
    // default is therefore never 0, the value that asks for it.
    g_defaultSolverThreads = std::clamp(threads, 1, 2);
}

int PhysicsSystem::DefaultSolverThreads() {
    return g_defaultSolverThreads;
}

void PhysicsSystem::SetSolverIterations(int iterations) {
    if (iterations < 1) {
        Log::Error("physics: {} solver iterations make no sense", iterations);
        return;
    }
    settings_.solverIterations = iterations;
    w_->world.getSolverInfo().m_numIterations = iterations;
}

// --- registration -----------------------------------------------------------------------------

void PhysicsSystem::Register(Rigidbody& b) {
    b.system_ = this;
    // Zero mass keeps Bullet from moving a kinematic body by forces. There is no motion state
    // because PushTransforms and WriteBack carry the poses, and the empty shape and unit inertia
    // only stand in until Prepare rebuilds the body.
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic_ ? 0.0f : b.mass_, nullptr, &w_->empty,
                                                  btVector3(1, 1, 1));
    b.body_ = std::make_unique<btRigidBody>(info);
    b.body_->setUserPointer(&b);
    b.body_->setUserIndex(kBodyObject);
    const Transform& t = b.transform();
    glm::vec3 p = t.position();
    glm::quat q = t.rotation();
    if (!IsFinite(p) || !IsFinite(q)) {
        Log::Error("Rigidbody on '{}': its Transform is not finite; starting it at the origin", b.name());
        p = glm::vec3(0.0f);
        q = glm::quat(1, 0, 0, 0);
    }
    b.body_->setWorldTransform(ToBt(p, q));
    b.body_->setInterpolationWorldTransform(ToBt(p, q));
    // Unregister saved these, so a body that is registered again goes on with the velocity it had.
    b.body_->setLinearVelocity(ToBt(b.velocity_));
    b.body_->setAngularVelocity(ToBt(b.angularVelocity_));
    // Recording the start pose as synced keeps the next PushTransforms from taking it for a move
    // made in code.
    b.syncedPosition_ = p;
    b.syncedRotation_ = q;
    b.parent_ = t.parent();
    b.shapeDirty_ = true;
    // Registering does not put the body into the world; the next Prepare sees the flags and does
    // so.
    b.inWorld_ = false;
    bodies_.push_back(&b);
    topologyDirty_ = true;
}

void PhysicsSystem::Unregister(Rigidbody& b) {
    // Constraints refer to the Bullet body and have to go before it. The joints themselves stay
    // registered, marked to be built again, and the copy lets b.joints_ change during the loop.
    for (ConfigurableJoint* j : std::vector<ConfigurableJoint*>(b.joints_)) {
        DestroyConstraint(*j);
        j->rebuild_ = true;
    }
    b.joints_.clear();
    RemoveBodyFromWorld(b);
    // The velocities must be read before body_ is released further down.
    if (b.body_) {
        b.velocity_ = ToGlm(b.body_->getLinearVelocity());
        b.angularVelocity_ = ToGlm(b.body_->getAngularVelocity());
    }
    for (Collider* c : colliders_) {
        if (c->attached_ != &b) continue;
        // Its colliders stay where they are, as static ones, until something else claims them.
        RemoveOwnObject(*c);
        c->attached_ = nullptr;
        c->shapeDirty_ = true;
    }
    b.shapeColliders_.clear();
    b.body_.reset();
    b.ownShape_.reset();
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
    // writeOrder_ holds plain pointers and is refilled only in Prepare, so the body has to be
    // taken out here as well.
    writeOrder_.erase(std::remove(writeOrder_.begin(), writeOrder_.end(), &b), writeOrder_.end());
    b.system_ = nullptr;
    b.hasPending_ = false;
    topologyDirty_ = true;
}

void PhysicsSystem::Register(Collider& c) {
    c.system_ = this;
    // Given once and kept when the collider is unregistered, so it has the same id if it comes
    // back. Counting starts at 1, which leaves 0 to mean that none was given.
    if (!c.id_) c.id_ = ++nextColliderId_;
    c.attached_ = nullptr;
    c.shapeDirty_ = true;
    c.inWorld_ = false;
    // A GameObject layer outside 0..31 counts as layer 0, so the value can index the layer masks.
    c.layer_ = PhysicsLayers::Valid(c.gameObject().layer()) ? c.gameObject().layer() : 0;
    c.parent_ = c.transform().parent();
    colliders_.push_back(&c);
    topologyDirty_ = true;
}

void PhysicsSystem::Unregister(Collider& c) {
    if (Rigidbody* b = c.attached_) {
        // The body's shape points at this collider's; it leaves the world until it is rebuilt.
        RemoveBodyFromWorld(*b);
        b->shapeDirty_ = true;
        b->shapeColliders_.erase(std::remove(b->shapeColliders_.begin(), b->shapeColliders_.end(), &c),
                                 b->shapeColliders_.end());
    }
    // The collision object leaves the world before shape_ is released, because it may still point
    // at that shape.
    RemoveOwnObject(c);
    c.shape_.reset();
    c.attached_ = nullptr;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    c.system_ = nullptr;
    topologyDirty_ = true;
}

void PhysicsSystem::Register(ConfigurableJoint& j) {
    j.system_ = this;
    // No constraint is made yet; CreateJoints does that in Prepare, once the bodies have been
    // built.
    j.rebuild_ = true;
    j.limitsDirty_ = true;
    joints_.push_back(&j);
}

void PhysicsSystem::Unregister(ConfigurableJoint& j) {
    DestroyConstraint(j);
    joints_.erase(std::remove(joints_.begin(), joints_.end(), &j), joints_.end());
    j.system_ = nullptr;
    // projected_ holds plain pointers to joints too, so it is marked out of date.
    projectionDirty_ = true;
}

// --- one step ---------------------------------------------------------------------------------

void PhysicsSystem::FixedStep(float dt) {
    Simulate(dt);
}

void PhysicsSystem::Simulate(float dt) {
    // Written as !(dt > 0) so that NaN fails as well. A step of zero length leaves everything as
    // it is, and forces gathered so far wait for the next real one.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // Counted up before anything else, so the first step is number 1 and contacts seen in this
    // step can be told from those of earlier ones.
    ++stamp_;
    w_->world.WakeWorker();
    Prepare();
    PushTransforms();
    ApplyPending();
    const int n = std::max(1, settings_.substeps);
    // A step of 0.02 s with 2 substeps gives h = 0.01 s.
    const float h = dt / static_cast<float>(n);
    for (int s = 0; s < n; ++s) {
        BeforeSubstep(s, n);
        for (ConfigurableJoint* j : joints_)
            if (j->constraint_) j->UpdateDrives(h);
        // No fixed substepping inside Bullet: exactly one internal step of h.
        w_->world.stepSimulation(h, 0, h);
        // Both calls belong inside the loop: a contact that starts and ends within one fixed step
        // would be missed if contacts were gathered only after the last substep.
        ProjectJoints();
        GatherContacts();
    }
    // Cleared only now because BeforeSubstep applies the forces again in every substep, and before
    // DispatchContacts so that forces added by a callback are kept for the next step. Kinematic
    // bodies are cleared too, so nothing piles up on them.
    for (Rigidbody* b : bodies_) {
        b->pendingForce_ = b->pendingTorque_ = b->pendingImpulse_ = b->pendingAngularImpulse_ =
            glm::vec3(0.0f);
        b->hasPending_ = false;
    }
    WriteBack();
    // Forgets pairs that did not touch in this step. A pair last stamped 41 is erased at the end
    // of step 42 if it was not seen again, so a later touch finds no entry. Erasing returns the
    // next iterator, hence the loop without its own increment.
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->second < stamp_)
            it = touching_.erase(it);
        else
            ++it;
    }
    // Comes last because callbacks may register and unregister bodies, and nothing after it walks
    // the lists. The Transforms already hold the new poses.
    DispatchContacts();
}

// The order follows what each stage needs: attachments decide which collider belongs to which
// body, bodies are built from finished collider shapes, and joints need finished bodies.
void PhysicsSystem::Prepare() {
    PollColliders();
    // Read before ResolveAttachments, so the write order is renewed even if the flag is reset in
    // there.
    bool bodiesChanged = topologyDirty_;
    if (topologyDirty_) ResolveAttachments();
    for (Collider* c : colliders_)
        if (c->shapeDirty_) BuildColliderShape(*c);
    for (Rigidbody* b : bodies_) {
        // The second test catches bodies just registered and those that Unregister took out of the
        // world along with one of their colliders.
        if (b->shapeDirty_ || !b->inWorld_) {
            RebuildBody(*b);
            bodiesChanged = true;
        }
    }
    for (Collider* c : colliders_) {
        if (!c->filterDirty_) continue;
        RefreshFilter(*c);
        c->filterDirty_ = false;
    }
    CreateJoints();
    if (bodiesChanged) {
        // Parents write their pose before their children, so children keep their world pose.
        for (Rigidbody* b : bodies_) {
            // Counts all Transforms above the body, not only those with a body: a root has depth
            // 0, and a body two levels below it has 2 even if the one between has none.
            int depth = 0;
            for (const Transform* t = b->transform().parent(); t; t = t->parent()) ++depth;
            b->depth_ = depth;
        }
        writeOrder_.clear();
        for (Rigidbody* b : bodies_)
            if (!b->kinematic_) writeOrder_.push_back(b);
        // A stable sort keeps bodies of equal depth in the order they were registered, so the
        // write order does not vary between runs.
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                         [](const Rigidbody* a, const Rigidbody* b) { return a->depth_ < b->depth_; });
    }
}

// Bullet asks this for each pair of child shapes inside compounds. Two bodies can thus meet as
// wholes while single colliders of theirs, on layers that ignore each other, are left out.
// Returning true lets the pair through, which is also the answer for a shape with no collider
// behind it.
bool PhysicsSystem::ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b) {
    if (!g_current) return true;
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!ca || !cb) return true;
    return g_current->ShouldCollide(*ca, *cb);
}

}  // namespace eng
