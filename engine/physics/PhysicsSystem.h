#pragma once
// PhysicsSystem: the Bullet world behind Rigidbody, the colliders and ConfigurableJoint.
//
// One fixed step (FixedStep, 0.02 s of scaled time, so slow motion slows physics too) runs:
//   1. prepare     new, changed and re-parented colliders and bodies are (re)built; joints created
//   2. push        moved Transforms teleport dynamic bodies, kinematic bodies and static colliders
//                  follow theirs; gathered forces and impulses are applied
//   3. substeps    `substeps` Bullet steps of dt / substeps; joint drives are recomputed before each
//   4. write back  dynamic bodies write their pose to their Transforms, parents before children
//   5. contacts    new contacts and trigger entries are delivered (OnCollisionEnter,
//                  OnTriggerEnter) after the simulation, so callbacks may destroy, disable or
//                  create bodies freely
//
// The system is created on first use by any physics component (or added explicitly with
// engine.AddSystem<eng::PhysicsSystem>(settings) before the first one, to choose the settings).
// Layers and their collision matrix come from the "Data/PhysicsLayers" asset.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/app/System.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/Ref.h"

class btCollisionObject;
class btCollisionShape;
class btManifoldPoint;
struct btCollisionObjectWrapper;

namespace eng {

class Collider;
class ConfigurableJoint;
class Rigidbody;

class PhysicsSystem : public System {
public:
    struct Settings {
        glm::vec3 gravity{0.0f, -9.81f, 0.0f};
        int substeps = 2;           // Bullet steps per fixed step
        int solverIterations = 20;  // stiff joint chains need many
        // Threads that solve the islands (1 or 2; 0 takes the process's default, see
        // SetDefaultSolverThreads). The results are the same to the bit either way.
        int solverThreads = 0;
    };

    PhysicsSystem();
    explicit PhysicsSystem(const Settings& settings);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The running engine's physics, added to it on first use.
    static PhysicsSystem& Get();
    // The running engine's physics, or null.
    static PhysicsSystem* Find();

    void FixedStep(float dt) override;
    // One fixed step of dt seconds (what FixedStep does; benchmarks call it directly).
    void Simulate(float dt);

    const Settings& settings() const { return settings_; }
    void SetGravity(const glm::vec3& gravity);
    void SetSubsteps(int substeps);
    void SetSolverIterations(int iterations);
    void SetSolverThreads(int threads);
    // The threads the islands are solved on now (1 where there are no threads).
    int solverThreads() const;
    // What systems asking for 0 solver threads get, from now on: 2 unless set. A process that
    // shares the machine's cores with others like it (the simulator's workers) sets 1.
    static void SetDefaultSolverThreads(int threads);
    static int DefaultSolverThreads();
    // The islands the last substep solved one by one (0 when one thread solved them as one batch).
    int solvedIslands() const;

    const PhysicsLayers& layers() const { return layers_; }
    void SetLayers(const PhysicsLayers& layers);
    void SetLayerCollision(int a, int b, bool collide);

    // Stops (or restarts) contacts between two colliders.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    // Layers, ignored pairs and "same body" taken together.
    bool ShouldCollide(const Collider& a, const Collider& b) const;

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int jointCount() const { return static_cast<int>(joints_.size()); }
    std::uint64_t stepCount() const { return stamp_; }

private:
    friend class Rigidbody;
    friend class Collider;
    friend class ConfigurableJoint;
    struct World;
    struct PendingContact {
        bool trigger = false;
        Ref<Collider> a, b;
        std::vector<ContactPoint> points;  // seen from a
        glm::vec3 relativeVelocity{0.0f};  // b's velocity minus a's
    };

    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(ConfigurableJoint& joint);
    void Unregister(ConfigurableJoint& joint);
    void ForgetCollider(std::uint32_t id);
    void TopologyChanged() { topologyDirty_ = true; }
    void JointsChanged() { projectionDirty_ = true; }

    void Prepare();
    void PollColliders();
    void ResolveAttachments();
    void BuildColliderShape(Collider& c);
    void AddOwnObject(Collider& c);
    void RemoveOwnObject(Collider& c);
    // A body is rebuilt in steps: its shape from its colliders, its flags, its mass properties,
    // its material and its continuous collision.
    void RebuildBody(Rigidbody& b);
    btCollisionShape* ChooseBodyShape(Rigidbody& b);
    void SetBodyFlags(Rigidbody& b);
    void SetMassProperties(Rigidbody& b, btCollisionShape& shape);
    static glm::vec3 SolidExtents(const Rigidbody& b);
    static void SetBodyMaterial(Rigidbody& b);
    static void SetContinuousCollision(Rigidbody& b, btCollisionShape& shape);
    void RemoveBodyFromWorld(Rigidbody& b);
    void RefreshFilter(Collider& c);
    void CreateJoints();
    void DestroyConstraint(ConfigurableJoint& j);
    void PushTransforms();
    void ApplyPending();
    void BeforeSubstep(int substep, int substeps);
    void ProjectJoints();
    void GatherContacts();
    void WriteBack();
    void DispatchContacts();
    void Deliver(Collider& self, Collider& other, const PendingContact& c, bool selfIsA);

    bool ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const;
    Collider* ColliderOf(const btCollisionObject* object, int index) const;
    static bool ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b);
    static bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int);
    static std::uint64_t PairKey(std::uint32_t a, std::uint32_t b);

    Settings settings_;
    PhysicsLayers layers_;
    std::unique_ptr<World> w_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<ConfigurableJoint*> joints_;
    std::vector<Rigidbody*> writeOrder_;  // dynamic bodies, parents first
    bool topologyDirty_ = true;
    std::vector<ConfigurableJoint*> projected_;  // joints that project, parents' joints first
    bool projectionDirty_ = true;
    std::uint32_t nextColliderId_ = 0;
    std::unordered_set<std::uint64_t> ignored_;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> ignoredPartners_;
    std::unordered_map<std::uint64_t, std::uint64_t> touching_;  // collider pair -> last step in contact
    std::vector<PendingContact> pending_;
    std::uint64_t stamp_ = 0;
};

}  // namespace eng
