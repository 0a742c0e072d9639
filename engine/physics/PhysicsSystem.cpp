#include "engine/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/ImpulseSolver.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace {
// What a Bullet object's user pointer is.
constexpr int kBodyObject = 1;      // a Rigidbody
constexpr int kColliderObject = 2;  // a static or trigger Collider with an object of its own

// A pair starts touching once its surfaces are this close; it stays touching while Bullet keeps
// any point (up to its contact breaking threshold), so resting contacts do not flicker.
constexpr float kEnterDistance = 1e-3f;

// Bullet's contact and compound callbacks are global; they reach the running system through this.
PhysicsSystem* g_current = nullptr;

glm::vec3 ColliderWorldCentre(const Collider& c) {
    const Transform& t = c.transform();
    return t.position() + t.rotation() * (c.center() * t.lossyScale());
}

glm::vec3 BoxInertia(float mass, const glm::vec3& extents) {
    const glm::vec3 e2 = extents * extents;
    return mass / 12.0f * glm::vec3(e2.y + e2.z, e2.x + e2.z, e2.x + e2.y);
}
}  // namespace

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
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape empty;  // the shape of a body without colliders
    Filter filter;
};

// --- creation ---------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : PhysicsSystem(Settings{}) {}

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
    w_->filter.system = this;
    w_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&w_->filter);
    w_->world.setGravity(ToBt(settings_.gravity));
    w_->world.getSolverInfo().m_numIterations = settings_.solverIterations;
    // Static colliders sleep; their bounds are refreshed only when they move.
    w_->world.setForceUpdateAllAabbs(false);
    g_current = this;
    gContactAddedCallback = &PhysicsSystem::ContactAdded;
    gCompoundChildShapePairCallback = &PhysicsSystem::ChildPairFilter;
    gCompoundCompoundChildShapePairCallback = &PhysicsSystem::ChildPairFilter;
}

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
    settings_.substeps = substeps;
}

void PhysicsSystem::SetSolverIterations(int iterations) {
    if (iterations < 1) {
        Log::Error("physics: {} solver iterations make no sense", iterations);
        return;
    }
    settings_.solverIterations = iterations;
    w_->world.getSolverInfo().m_numIterations = iterations;
}

void PhysicsSystem::SetLayers(const PhysicsLayers& layers) {
    layers_ = layers;
    for (Collider* c : colliders_) c->filterDirty_ = true;
}

void PhysicsSystem::SetLayerCollision(int a, int b, bool collide) {
    layers_.SetCollide(a, b, collide);
    for (Collider* c : colliders_)
        if (c->layer_ == a || c->layer_ == b) c->filterDirty_ = true;
}

std::uint64_t PhysicsSystem::PairKey(std::uint32_t a, std::uint32_t b) {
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
    for (std::uint32_t partner : it->second) {
        ignored_.erase(PairKey(id, partner));
        auto p = ignoredPartners_.find(partner);
        if (p != ignoredPartners_.end())
            p->second.erase(std::remove(p->second.begin(), p->second.end(), id), p->second.end());
    }
    ignoredPartners_.erase(id);
}

bool PhysicsSystem::ShouldCollide(const Collider& a, const Collider& b) const {
    if (&a == &b) return false;
    if (a.attached_ && a.attached_ == b.attached_) return false;
    if (!layers_.Collide(a.layer_, b.layer_)) return false;
    if (!ignored_.empty() && ignored_.count(PairKey(a.id_, b.id_))) return false;
    return true;
}

// --- registration -----------------------------------------------------------------------------

void PhysicsSystem::Register(Rigidbody& b) {
    b.system_ = this;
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
    b.body_->setLinearVelocity(ToBt(b.velocity_));
    b.body_->setAngularVelocity(ToBt(b.angularVelocity_));
    b.syncedPosition_ = p;
    b.syncedRotation_ = q;
    b.parent_ = t.parent();
    b.shapeDirty_ = true;
    b.inWorld_ = false;
    bodies_.push_back(&b);
    topologyDirty_ = true;
}

void PhysicsSystem::Unregister(Rigidbody& b) {
    for (ConfigurableJoint* j : std::vector<ConfigurableJoint*>(b.joints_)) {
        DestroyConstraint(*j);
        j->rebuild_ = true;
    }
    b.joints_.clear();
    RemoveBodyFromWorld(b);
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
    writeOrder_.erase(std::remove(writeOrder_.begin(), writeOrder_.end(), &b), writeOrder_.end());
    b.system_ = nullptr;
    b.hasPending_ = false;
    topologyDirty_ = true;
}

void PhysicsSystem::Register(Collider& c) {
    c.system_ = this;
    if (!c.id_) c.id_ = ++nextColliderId_;
    c.attached_ = nullptr;
    c.shapeDirty_ = true;
    c.inWorld_ = false;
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
    RemoveOwnObject(c);
    c.shape_.reset();
    c.attached_ = nullptr;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    c.system_ = nullptr;
    topologyDirty_ = true;
}

void PhysicsSystem::Register(ConfigurableJoint& j) {
    j.system_ = this;
    j.rebuild_ = true;
    j.limitsDirty_ = true;
    joints_.push_back(&j);
}

void PhysicsSystem::Unregister(ConfigurableJoint& j) {
    DestroyConstraint(j);
    joints_.erase(std::remove(joints_.begin(), joints_.end(), &j), joints_.end());
    j.system_ = nullptr;
    projectionDirty_ = true;
}

// --- preparing a step -------------------------------------------------------------------------

void PhysicsSystem::Prepare() {
    PollColliders();
    bool bodiesChanged = topologyDirty_;
    if (topologyDirty_) ResolveAttachments();
    for (Collider* c : colliders_)
        if (c->shapeDirty_) BuildColliderShape(*c);
    for (Rigidbody* b : bodies_) {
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
            int depth = 0;
            for (const Transform* t = b->transform().parent(); t; t = t->parent()) ++depth;
            b->depth_ = depth;
        }
        writeOrder_.clear();
        for (Rigidbody* b : bodies_)
            if (!b->kinematic_) writeOrder_.push_back(b);
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                         [](const Rigidbody* a, const Rigidbody* b) { return a->depth_ < b->depth_; });
    }
}

void PhysicsSystem::PollColliders() {
    for (Collider* c : colliders_) {
        int layer = c->gameObject().layer();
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
        if (!c->trigger_ && !b->compound_) continue;
        const glm::quat bInv = glm::inverse(b->transform().rotation());
        const glm::vec3 relP = bInv * (ColliderWorldCentre(*c) - b->transform().position());
        const glm::quat relQ = bInv * c->transform().rotation();
        // Rounding makes the pose wobble a little every step; only real moves count.
        if (glm::distance(relP, c->relPosition_) < 1e-5f &&
            std::abs(glm::dot(relQ, c->relRotation_)) > 1.0f - 1e-7f)
            continue;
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
        for (Transform* t = &c->transform(); t && !found; t = t->parent())
            for (Rigidbody* r : t->gameObject().GetComponents<Rigidbody>())
                if (r->system_ == this) {
                    found = r;
                    break;
                }
        if (found == c->attached_) continue;
        if (Rigidbody* old = c->attached_) {
            RemoveBodyFromWorld(*old);
            old->shapeDirty_ = true;
        }
        if (found) found->shapeDirty_ = true;
        RemoveOwnObject(*c);
        c->attached_ = found;
        c->shapeDirty_ = true;
    }
}

void PhysicsSystem::BuildColliderShape(Collider& c) {
    RemoveOwnObject(c);
    if (Rigidbody* b = c.attached_) {
        RemoveBodyFromWorld(*b);
        b->shapeDirty_ = true;
    }
    c.shape_.reset();
    const glm::vec3 scale = c.transform().lossyScale();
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

void PhysicsSystem::RemoveBodyFromWorld(Rigidbody& b) {
    if (b.inWorld_ && b.body_) w_->world.removeRigidBody(b.body_.get());
    b.inWorld_ = false;
}

void PhysicsSystem::RebuildBody(Rigidbody& b) {
    RemoveBodyFromWorld(b);
    btRigidBody& body = *b.body_;
    b.shapeColliders_.clear();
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
        offset = offset || &c.gameObject() != &b.gameObject() || c.center_ != glm::vec3(0.0f);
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
    body.setCollisionShape(shape);
    b.ownShape_ = std::move(own);
    b.compound_ = b.ownShape_ != nullptr;

    int flags = body.getCollisionFlags();
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (b.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Compound bodies label each contact point with the collider it came from.
    if (b.compound_) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    body.setCollisionFlags(flags);

    if (b.kinematic_) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.shapeColliders_.size() == 1 && !b.compound_ && !shape->isConcave()) {
            shape->calculateLocalInertia(b.mass_, inertia);
        } else {
            // The bounds of the solid colliders (meshes add no inertia) as a box about the origin.
            btVector3 lo(0, 0, 0), hi(0, 0, 0);
            bool any = false;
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
            glm::vec3 extents(0.5f);
            if (any) {
                const btVector3 far = hi.absolute();
                const btVector3 near = lo.absolute();
                extents = 2.0f * glm::max(ToGlm(far), ToGlm(near));
            }
            inertia = ToBt(BoxInertia(b.mass_, glm::max(extents, glm::vec3(1e-3f))));
        }
        body.setMassProps(b.mass_, inertia);
    }
    if (b.kinematic_ || !b.joints_.empty())
        body.forceActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION)
        body.forceActivationState(ACTIVE_TAG);
    body.updateInertiaTensor();
    // Bullet's default sleep thresholds (0.8 m/s, 1 rad/s) freeze slow bodies mid-motion.
    body.setSleepingThresholds(0.05f, 0.05f);
    const Collider* first = b.shapeColliders_.empty() ? nullptr : b.shapeColliders_[0];
    body.setFriction(first ? first->friction_ : 0.6f);
    body.setRestitution(first ? first->bounciness_ : 0.0f);
    int bodyFlags = body.getFlags();
    if (b.useGravity_ && !b.kinematic_)
        bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
    else
        bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(bodyFlags);
    body.setGravity(b.useGravity_ && !b.kinematic_ ? ToBt(settings_.gravity) : btVector3(0, 0, 0));
    b.ApplyFactors();
    b.ApplyDamping();
    if (b.continuous_ && !b.shapeColliders_.empty()) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        const float r = 0.5f * std::max(std::min({size.x(), size.y(), size.z()}), 1e-3f);
        body.setCcdMotionThreshold(r);
        body.setCcdSweptSphereRadius(0.8f * r);
    } else {
        body.setCcdMotionThreshold(0.0f);
    }
    w_->world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (b.kinematic_ || !b.joints_.empty()) body.forceActivationState(DISABLE_DEACTIVATION);
    body.activate(true);
    b.inWorld_ = true;
    b.shapeDirty_ = false;
}

void PhysicsSystem::RefreshFilter(Collider& c) {
    if (c.object_ && c.inWorld_) w_->world.refreshBroadphaseProxy(c.object_.get());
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

void PhysicsSystem::CreateJoints() {
    for (ConfigurableJoint* j : joints_) {
        if (!j->rebuild_) {
            if (j->constraint_ && j->limitsDirty_) j->ApplyLimits();
            continue;
        }
        Rigidbody* a = nullptr;
        for (Rigidbody* r : j->gameObject().GetComponents<Rigidbody>())
            if (r->system_ == this) a = r;
        if (!a) {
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
        y = y - glm::dot(y, x) * x;
        if (glm::dot(y, y) < 1e-12f)
            y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) - x.y * x : glm::vec3(0, 0, 1) - x.z * x;
        y = glm::normalize(y);
        const glm::vec3 z = glm::cross(x, y);
        const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        const btTransform frameA(basis, ToBt(j->anchor_ * a->transform().lossyScale()));
        const btTransform jointWorld = a->body_->getWorldTransform() * frameA;
        btRigidBody& rbB = b ? *b->body_ : btTypedConstraint::getFixedBody();
        const btTransform frameB = b ? rbB.getWorldTransform().inverse() * jointWorld : jointWorld;
        j->constraint_ =
            std::make_unique<btGeneric6DofSpring2Constraint>(*a->body_, rbB, frameA, frameB, RO_XYZ);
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

void PhysicsSystem::ProjectJoints() {
    if (projectionDirty_) {
        projectionDirty_ = false;
        projected_.clear();
        for (ConfigurableJoint* j : joints_)
            if (j->Projects()) projected_.push_back(j);
        // A joint is projected after the joint that holds its connected body, so moving a body
        // never reopens a gap closed before it.
        auto depth = [](const ConfigurableJoint* j) {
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
        if (!(length > allowed)) continue;
        // Only the position moves: the speeds stay for the solver to bring together.
        const btVector3 shift = gap * ((length - allowed) / length);
        a.getWorldTransform().setOrigin(a.getWorldTransform().getOrigin() + shift);
        a.setInterpolationWorldTransform(a.getWorldTransform());
    }
}

// --- one step ---------------------------------------------------------------------------------

void PhysicsSystem::FixedStep(float dt) {
    Simulate(dt);
}

void PhysicsSystem::Simulate(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    ++stamp_;
    Prepare();
    PushTransforms();
    ApplyPending();
    const int n = std::max(1, settings_.substeps);
    const float h = dt / static_cast<float>(n);
    for (int s = 0; s < n; ++s) {
        BeforeSubstep(s, n);
        for (ConfigurableJoint* j : joints_)
            if (j->constraint_) j->UpdateDrives(h);
        // No fixed substepping inside Bullet: exactly one internal step of h.
        w_->world.stepSimulation(h, 0, h);
        ProjectJoints();
        GatherContacts();
    }
    for (Rigidbody* b : bodies_) {
        b->pendingForce_ = b->pendingTorque_ = b->pendingImpulse_ = b->pendingAngularImpulse_ =
            glm::vec3(0.0f);
        b->hasPending_ = false;
    }
    WriteBack();
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->second < stamp_)
            it = touching_.erase(it);
        else
            ++it;
    }
    DispatchContacts();
}

void PhysicsSystem::PushTransforms() {
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_) continue;
        const Transform& t = b->transform();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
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
            const btTransform& now = body.getWorldTransform();
            b->kinematicFromPosition_ = ToGlm(now.getOrigin());
            b->kinematicFromRotation_ = ToGlm(now.getRotation());
            b->kinematicMoving_ = p != b->kinematicFromPosition_ || q != b->kinematicFromRotation_;
            b->syncedPosition_ = p;
            b->syncedRotation_ = q;
        } else if (p != b->syncedPosition_ || q != b->syncedRotation_) {
            // Moved from code: the body jumps there.
            body.setWorldTransform(ToBt(p, q));
            body.setInterpolationWorldTransform(ToBt(p, q));
            body.activate(true);
            b->syncedPosition_ = p;
            b->syncedRotation_ = q;
        }
    }
    for (Collider* c : colliders_) {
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
        w_->world.updateSingleAabb(c->object_.get());
    }
}

void PhysicsSystem::ApplyPending() {
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_ || !b->hasPending_ || b->kinematic_) continue;
        btRigidBody& body = *b->body_;
        if (b->pendingImpulse_ != glm::vec3(0.0f))
            body.setLinearVelocity(body.getLinearVelocity() +
                                   ToBt(b->pendingImpulse_) * body.getLinearFactor());
        if (b->pendingAngularImpulse_ != glm::vec3(0.0f))
            body.setAngularVelocity(body.getAngularVelocity() +
                                    (body.getInvInertiaTensorWorld() * ToBt(b->pendingAngularImpulse_)) *
                                        body.getAngularFactor());
        body.activate(true);
    }
}

void PhysicsSystem::BeforeSubstep(int substep, int substeps) {
    const float t = static_cast<float>(substep + 1) / static_cast<float>(substeps);
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_) continue;
        btRigidBody& body = *b->body_;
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
    for (Collider* c : colliders_) {
        if (!c->object_ || !c->attached_ || !c->inWorld_ || !c->attached_->inWorld_) continue;
        const btTransform& bt = c->attached_->body_->getWorldTransform();
        c->object_->setWorldTransform(bt * ToBt(c->relPosition_, c->relRotation_));
    }
}

Collider* PhysicsSystem::ColliderOf(const btCollisionObject* object, int index) const {
    if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    const auto* b = static_cast<const Rigidbody*>(object->getUserPointer());
    const auto& list = b->shapeColliders_;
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
            if (!c0 || !c1 || c0 == c1 || !ShouldCollide(*c0, *c1)) continue;
            const std::uint64_t key = PairKey(c0->id_, c1->id_);
            auto it = touching_.find(key);
            if (it != touching_.end() && it->second + 1 >= stamp_) {
                it->second = stamp_;  // still touching, or already reported this step
                continue;
            }
            const bool trigger = c0->trigger_ || c1->trigger_;
            if (pt.getDistance() > (trigger ? 0.0f : kEnterDistance)) continue;
            touching_[key] = stamp_;
            PendingContact pc;
            pc.trigger = trigger;
            pc.a = c0;
            pc.b = c1;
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
                return rb->preStepVelocity_ + glm::cross(rb->preStepAngularVelocity_, r);
            };
            const glm::vec3 at = ToGlm(pt.getPositionWorldOnA());
            pc.relativeVelocity = velocityAt(o1, at) - velocityAt(o0, at);
            pending_.push_back(std::move(pc));
        }
    }
}

void PhysicsSystem::WriteBack() {
    for (Rigidbody* b : writeOrder_) {
        if (!b->inWorld_ || b->kinematic_) continue;
        btRigidBody& body = *b->body_;
        const btTransform& t = body.getWorldTransform();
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
        b->syncedPosition_ = tr.position();
        b->syncedRotation_ = tr.rotation();
    }
}

void PhysicsSystem::DispatchContacts() {
    if (pending_.empty()) return;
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
    if (self.attached_ && &self.attached_->gameObject() != &self.gameObject())
        receivers[1] = &self.attached_->gameObject();
    for (GameObject* go : receivers) {
        if (!go) continue;
        const std::shared_ptr<Object> keep = go->SharedFromThis();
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

bool PhysicsSystem::ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    struct Side {
        const Rigidbody* body = nullptr;
        const Collider* single = nullptr;
        std::uint32_t bits = 0, mask = 0;
        bool moving = false;
    };
    auto side = [this](const btCollisionObject* o) {
        Side s;
        if (o->getUserIndex() == kBodyObject) {
            const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
            s.body = rb;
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
    if (!(sa.mask & sb.bits)) return false;
    if (sa.single && sb.single && !ignored_.empty() &&
        ignored_.count(PairKey(sa.single->id_, sb.single->id_)))
        return false;
    return true;
}

bool PhysicsSystem::ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b) {
    if (!g_current) return true;
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!ca || !cb) return true;
    return g_current->ShouldCollide(*ca, *cb);
}

bool PhysicsSystem::ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) {
    // Walk up from the leaf (a triangle, a compound child) to the collider's own shape.
    auto slot = [](const btCollisionObjectWrapper* w) {
        for (; w; w = w->m_parent)
            if (const void* c = w->getCollisionShape()->getUserPointer())
                return static_cast<const Collider*>(c)->slot_.value();
        return -1;
    };
    point.m_index0 = slot(w0);
    point.m_index1 = slot(w1);
    return true;
}

}  // namespace eng
