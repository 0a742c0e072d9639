#pragma once
// Component: behaviour attached to a GameObject, with the life cycle the Scene drives.
//
// Life cycle, in frame order (see Engine::Frame):
//   Awake       once, when the component first exists on an active object (after a whole clone
//               or prefab is built, so references inside it are valid)
//   OnEnable    each time it becomes active and enabled
//   Start       once, before its first FixedUpdate or Update
//   FixedUpdate each fixed step (0.02 s of scaled time), before the physics step
//   Update      each frame;  LateUpdate after routines
//   OnDisable   when disabled, deactivated or destroyed; its routines stop then
//   OnDestroy   at the end of the frame in which it was destroyed
// Every component class puts ENG_COMPONENT(ClassName) in a public section so it can be cloned; a
// clone copies the authored fields and starts the Fresh<> ones over (see CloneComponent).
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Fresh.h"

namespace eng {

class GameObject;
class Transform;
class Routine;
struct Collision;
class Collider;

using RoutineHandle = std::uint64_t;  // 0 means "no routine"

enum FramePhase : unsigned { kFixedUpdatePhase = 1u, kUpdatePhase = 2u, kLateUpdatePhase = 4u };

class Component : public Object {
public:
    Component() = default;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    // A clone is the compiler's copy: authored fields are carried, runtime state is held in Fresh<>
    // fields (engine/scene/Fresh.h) and starts over. OnCloned runs on the copy right after, for what
    // a field cannot say alone (a private deep copy, a reset that depends on other fields).
    virtual std::shared_ptr<Component> CloneComponent() const = 0;
    virtual void OnCloned() {}
    virtual const char* TypeName() const = 0;
    // Which of FixedUpdate, Update and LateUpdate the class overrides (FramePhase bits); the scene
    // calls only those. ENG_COMPONENT works it out; a class without it gets all three.
    virtual unsigned FramePhases() const { return 7u; }

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    template <typename T>
    T* GetComponent() const;

    // Routines run a coroutine owned by this component; they stop when it is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Life-cycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    // Whether the scene reports changes to this kind of component (see Scene::watchedEpoch).
    bool watched() const { return watched_; }

protected:
    // For kinds that others look up often and cache (cameras, shadows): from then on the scene's
    // watched epoch moves whenever one is added, enabled, disabled or destroyed, or its object is
    // activated, deactivated, re-tagged, destroyed or moved in the hierarchy (its own parent or
    // sibling place, or an ancestor's). Call it in the constructor.
    void WatchInScene() { watched_ = true; }

private:
    friend class GameObject;
    friend class Scene;

    Fresh<GameObject*> gameObject_{nullptr};
    bool enabled_ = true;
    bool watched_ = false;  // a kind property: a clone is the same kind
    Fresh<bool> awoken_{false};
    Fresh<bool> started_{false};
    Fresh<bool> enabledCalled_{false};  // OnEnable ran and OnDisable has not yet
    Fresh<bool> destroyed_{false};      // Destroy was called (it goes at the end of the frame)
    Fresh<bool> removed_{false};        // OnDestroy ran
};

namespace detail {
// A phase is skipped only when the class's member is still the base's empty one; a hidden or
// inaccessible member counts as overridden.
template <typename Member>
constexpr bool kBaseMember = std::is_same_v<Member, void (Component::*)()>;
template <typename C>
constexpr unsigned FramePhasesOf() {
    unsigned phases = kFixedUpdatePhase | kUpdatePhase | kLateUpdatePhase;
    if constexpr (requires { &C::FixedUpdate; })
        if constexpr (kBaseMember<decltype(&C::FixedUpdate)>) phases &= ~unsigned(kFixedUpdatePhase);
    if constexpr (requires { &C::Update; })
        if constexpr (kBaseMember<decltype(&C::Update)>) phases &= ~unsigned(kUpdatePhase);
    if constexpr (requires { &C::LateUpdate; })
        if constexpr (kBaseMember<decltype(&C::LateUpdate)>) phases &= ~unsigned(kLateUpdatePhase);
    return phases;
}
}  // namespace detail

}  // namespace eng

#define ENG_COMPONENT(ClassName)                                                 \
    std::shared_ptr<::eng::Component> CloneComponent() const override {          \
        return std::make_shared<ClassName>(*this);                               \
    }                                                                            \
    const char* TypeName() const override { return #ClassName; }                 \
    unsigned FramePhases() const override {                                      \
        return ::eng::detail::FramePhasesOf<ClassName>();                        \
    }                                                                            \
    static constexpr const char* StaticTypeName() { return #ClassName; }

// GameObject completes what Component's templates need.
#include "engine/scene/GameObject.h"
