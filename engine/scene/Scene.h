#pragma once
// Scene: owns every GameObject, drives the component life cycle, finds, clones and destroys.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace eng {

class RoutineScheduler;

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    ~Scene();

    // A new object at the root (or under parent), active.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    // The first active object whose name equals name exactly.
    GameObject* Find(const std::string& name) const;
    std::vector<GameObject*> FindWithTag(const std::string& tag) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (!o->destroyed_ && (includeInactive || o->activeInHierarchy_))
                if (auto* c = o->GetComponent<T>()) return c;
        return nullptr;
    }

    // Deep copy of a template or live object. References inside the copied tree are pointed
    // into the copy; references to objects outside it are kept.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);

    // Destruction is deferred to the end of the frame; the object reads as destroyed at once.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void Destroy(GameObject* object, float delaySeconds);  // scaled time
    void DestroyImmediate(GameObject* object);

    void KeepAcrossLoads(GameObject* object);
    // At the end of this frame destroys every object not kept across loads, then calls build.
    void LoadScene(std::function<void()> build);

    // While building a prefab, Awake and OnEnable wait until the outermost build is complete.
    class BuildScope {
    public:
        explicit BuildScope(Scene& scene);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;

    private:
        Scene& scene_;
    };

    // Frame phases, called by the Engine in its documented order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunEndOfFrame(RoutineScheduler& routines);  // deferred destruction and scene loads
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    void DestroyAll();

    // Moves on every change that can alter a lookup of watched components (Component::WatchInScene);
    // values are unique across scenes, so (scene, epoch) keys a cached lookup safely.
    std::uint64_t watchedEpoch() const { return watchedEpoch_; }

    std::size_t objectCount() const { return objects_.size(); }
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    RoutineScheduler* routines() const { return routines_; }
    void SetRoutines(RoutineScheduler* r) { routines_ = r; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void Register(const std::shared_ptr<Component>& c);
    void NoteWatchedChange();
    void AddLive(Component* c);            // to components_ and the phase lists
    void ActivateComponent(Component& c);  // Awake + OnEnable when the object is active
    void DeactivateComponent(Component& c);
    void OnActiveChanged(GameObject& object);
    void MarkDestroyed(GameObject& object);
    void FinishDestroy(GameObject& object);
    void FinishDestroy(Component& component);
    GameObject* CloneTree(const GameObject& original, Transform* parent, class CloneContext& ctx,
                          std::vector<Component*>& created);
    void FlushDestroyed();

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // The components whose class overrides each phase, in the order of components_.
    std::vector<Component*> fixedUpdates_, updates_, lateUpdates_;
    struct RunningPhase;
    std::vector<RunningPhase*> running_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> pendingActivation_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    struct TimedDestroy {
        Ref<GameObject> object;
        float at;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::function<void()> pendingLoad_;
    int buildDepth_ = 0;
    bool componentsDirty_ = false;
    std::uint64_t watchedEpoch_;
    RoutineScheduler* routines_ = nullptr;
};

}  // namespace eng
