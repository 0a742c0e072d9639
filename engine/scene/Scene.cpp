/*
 * Owns the scene's objects and drives their components from Awake to OnDestroy. New components
 * enter raw-pointer lists, one for all and one for each frame phase, and ActivateComponent wakes
 * them at once or when the outermost BuildScope closes. RunStarts has to come before the phase
 * runners, which skip a component whose Start has not run. Destruction goes in steps: a flag is
 * set, FinishDestroy runs the callbacks, and FlushDestroyed purges the lists and releases the
 * objects. RunEndOfFrame does this for whatever is queued and then carries out a pending load.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <atomic>

#include "engine/log/Log.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
// One counter serves all scenes, so a cached epoch from one scene does not match another's.
// Counting starts at 1, which leaves 0 free. Relaxed order is enough because only the uniqueness
// of the number matters.
std::uint64_t NextEpoch() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

Scene::Scene() : watchedEpoch_(NextEpoch()) {}

Scene::~Scene() { DestroyAll(); }

void Scene::NoteWatchedChange() {
    watchedEpoch_ = NextEpoch();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    objects_.push_back(std::move(object));
    if (parent) {
        raw->transform_.SetParent(parent, false);
        // A new object starts out as active in the hierarchy; under an inactive parent this turns
        // it off before it has any components to call.
        raw->RefreshActiveInHierarchy();
    }
    return raw;
}

GameObject* Scene::Find(const std::string& name) const {
    // Objects are searched in creation order, so the oldest active one wins when names repeat.
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

// --- life cycle -------------------------------------------------------------------------------

void Scene::AddLive(Component* c) {
    components_.push_back(c);
    const unsigned phases = c->FramePhases();
    if (phases & kFixedUpdatePhase) fixedUpdates_.push_back(c);
    if (phases & kUpdatePhase) updates_.push_back(c);
    if (phases & kLateUpdatePhase) lateUpdates_.push_back(c);
}

void Scene::Register(const std::shared_ptr<Component>& c) {
    AddLive(c.get());
    if (c->watched_) NoteWatchedChange();
    // During a build the component waits even if its object is active, because objects it refers
    // to may not exist yet.
    if (buildDepth_ > 0)
        pendingActivation_.push_back(c.get());
    else
        ActivateComponent(*c);
}

void Scene::ActivateComponent(Component& c) {
    // An inactive object is not an error: OnActiveChanged calls this again when the object becomes
    // active.
    if (c.destroyed_ || !c.gameObject_->activeInHierarchy_) return;
    if (buildDepth_ > 0) {
        pendingActivation_.push_back(&c);
        return;
    }
    // Awake depends on the object being active, not on enabled_, so a disabled component still
    // gets it, once.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Everything is checked again because Awake may have disabled or destroyed the component or
    // deactivated its object. The enabledCalled_ test also makes a second queue entry for the same
    // component harmless.
    if (c.enabled_ && !c.enabledCalled_ && !c.destroyed_ && c.gameObject_->activeInHierarchy_) {
        // Set before the call, so that a component that disables itself inside OnEnable still gets
        // its OnDisable.
        c.enabledCalled_ = true;
        c.OnEnable();
        if (!c.started_) pendingStart_.push_back(&c);
    }
}

void Scene::DeactivateComponent(Component& c) {
    // Pairs OnDisable with OnEnable: a component that was never enabled, or is already disabled,
    // gets no call.
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    if (routines_) routines_->StopAll(c);
    c.OnDisable();
}

void Scene::OnActiveChanged(GameObject& object) {
    if (object.HasWatched()) NoteWatchedChange();
    const std::size_t n = object.components_.size();
    // Callbacks can change the list. Components they add are past n and were already handled by
    // Register; the second test covers a list that has shrunk.
    for (std::size_t i = 0; i < n && i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (object.activeInHierarchy_)
            ActivateComponent(c);
        else
            DeactivateComponent(c);
    }
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }

Scene::BuildScope::~BuildScope() {
    // Only the outermost scope wakes anything. The depth is 0 by then, so ActivateComponent runs
    // the hooks instead of queueing the component again.
    if (--scene_.buildDepth_ > 0) return;
    // The whole tree exists now: wake it in creation order.
    auto pending = std::move(scene_.pendingActivation_);
    scene_.pendingActivation_.clear();
    for (Component* c : pending) scene_.ActivateComponent(*c);
}

void Scene::RunStarts() {
    // A Start may enable further components, which get their Start in the next round of the same
    // call. After 8 rounds the rest stay queued for the next call, so a chain that keeps creating
    // components cannot hang the frame.
    for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        for (Component* c : pending) {
            // A component disabled and enabled again before its Start is queued twice; started_
            // stops the second call. One that is disabled now is dropped here, and OnEnable queues
            // it again later.
            if (c->started_ || c->destroyed_ || !c->enabledCalled_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// Components added during a phase wait for the next frame. A DestroyImmediate during one shortens
// the list; the running phases' ends are pulled in with it (see FlushDestroyed).
struct Scene::RunningPhase {
    RunningPhase(Scene& scene, std::vector<Component*>& list) : scene(scene), list(list), end(list.size()) {
        scene.running_.push_back(this);
    }
    // Phases must end in the reverse order of their start, which holds because each one is a local
    // variable of its runner.
    ~RunningPhase() { scene.running_.pop_back(); }
    Scene& scene;
    std::vector<Component*>& list;
    std::size_t end;
};

void Scene::RunFixedUpdate() {
    RunningPhase phase(*this, fixedUpdates_);
    for (std::size_t i = 0; i < phase.end; ++i) {
        // Read by index on every pass, since a callback may add components and make the vector
        // reallocate.
        Component* c = fixedUpdates_[i];
        if (c->started_ && c->enabledCalled_ && !c->destroyed_) c->FixedUpdate();
    }
}

void Scene::RunUpdate() {
    RunningPhase phase(*this, updates_);
    for (std::size_t i = 0; i < phase.end; ++i) {
        Component* c = updates_[i];
        if (c->started_ && c->enabledCalled_ && !c->destroyed_) c->Update();
    }
}

void Scene::RunLateUpdate() {
    RunningPhase phase(*this, lateUpdates_);
    for (std::size_t i = 0; i < phase.end; ++i) {
        Component* c = lateUpdates_[i];
        if (c->started_ && c->enabledCalled_ && !c->destroyed_) c->LateUpdate();
    }
}

void Scene::BroadcastPause(bool paused) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        // Disabled components are told as well; it is enough that Awake has run.
        if (c->awoken_ && !c->destroyed_) c->OnApplicationPause(paused);
    }
}

void Scene::BroadcastQuit() {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->awoken_ && !c->destroyed_) c->OnApplicationQuit();
    }
}

// --- cloning ----------------------------------------------------------------------------------

GameObject* Scene::CloneTree(const GameObject& original, Transform* parent, CloneContext& ctx,
                             std::vector<Component*>& created) {
    // The copy is built by writing fields directly, not through Attach or SetParent, so no
    // life-cycle hook runs on a half-built tree. keepAcrossLoads_ is not carried over.
    auto object = std::make_shared<GameObject>(*this, original.name_);
    GameObject* copy = object.get();
    objects_.push_back(object);
    ctx.Map(&original, object);
    copy->layer_ = original.layer_;
    copy->tag_ = original.tag_;
    copy->activeSelf_ = original.activeSelf_;
    copy->transform_.localPosition_ = original.transform_.localPosition_;
    copy->transform_.localRotation_ = original.transform_.localRotation_;
    copy->transform_.localScale_ = original.transform_.localScale_;
    if (parent) {
        copy->transform_.parent_ = parent;
        parent->children_.push_back(&copy->transform_);
    }
    // Needs the parent's value to be final, which holds because the walk goes from parent to
    // child. An active child copied under an inactive parent gets false.
    copy->activeInHierarchy_ = copy->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    for (auto& c : original.components_) {
        if (c->destroyed_) continue;
        auto cc = c->CloneComponent();
        // gameObject_ is still null here, since its Fresh wrapper restarted, so OnCloned must not
        // use the object or its transform.
        cc->OnCloned();
        ctx.Map(c.get(), cc);
        cc->gameObject_ = copy;
        copy->components_.push_back(cc);
        created.push_back(cc.get());
    }
    for (auto* child : original.transform_.children())
        if (!child->gameObject().destroyed_) CloneTree(child->gameObject(), &copy->transform_, ctx, created);
    return copy;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    // Declared first and so closed last: the hooks run after the references are remapped and the
    // components are listed.
    BuildScope scope(*this);
    std::vector<Component*> created;
    GameObject* copy;
    {
        // While this context is active, each Ref copied by a component's copy constructor records
        // itself. Remapping waits until the whole tree is mapped, because a Ref may point to an
        // object copied later.
        CloneContext ctx;
        copy = CloneTree(original, parent, ctx, created);
        ctx.RemapAll();
    }
    for (Component* c : created) {
        if (c->watched_) NoteWatchedChange();
        AddLive(c);
        pendingActivation_.push_back(c);
    }
    return copy;
}

GameObject* Scene::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    // This outer scope keeps the depth at 1 when the inner Instantiate returns, so Awake already
    // sees the final position and rotation.
    BuildScope scope(*this);
    GameObject* copy = Instantiate(original, parent);
    copy->transform_.SetPositionAndRotation(position, rotation);
    return copy;
}

// --- destruction ------------------------------------------------------------------------------

void Scene::MarkDestroyed(GameObject& object) {
    if (!object.destroyed_ && object.HasWatched()) NoteWatchedChange();
    // Hides the subtree from Find and FindWithTag at once. The components' own flags stay unset
    // until FinishDestroy, so they go on updating for the rest of the frame.
    object.destroyed_ = true;
    for (auto* child : object.transform_.children()) MarkDestroyed(child->gameObject());
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    MarkDestroyed(*object);
    // Only the top object is queued; FinishDestroy reaches its descendants.
    destroyQueue_.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    if (component->watched_) NoteWatchedChange();
    component->destroyed_ = true;
    componentDestroyQueue_.push_back(component);
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0.0f) return Destroy(object);
    // Held through a Ref, so an object that goes earlier leaves an empty entry. A delay of 2
    // requested at time 10 falls due in the first RunEndOfFrame at time 12 or later.
    timedDestroys_.push_back({Ref<GameObject>(object), Time::time() + delaySeconds});
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object || object->gone_) return;
    MarkDestroyed(*object);
    FinishDestroy(*object);
    FlushDestroyed();
}

void Scene::FinishDestroy(Component& c) {
    if (c.removed_) return;
    if (c.watched_) NoteWatchedChange();
    c.destroyed_ = true;
    DeactivateComponent(c);
    // DeactivateComponent returns early if OnEnable has not run, yet a routine may have been
    // started in Awake, so they are stopped here too.
    if (routines_) routines_->StopAll(c);
    // A component that never woke gets no OnDestroy.
    if (c.awoken_) c.OnDestroy();
    c.removed_ = true;
    componentsDirty_ = true;
}

void Scene::FinishDestroy(GameObject& object) {
    if (object.gone_) return;
    object.gone_ = true;
    // OnDisable and OnDestroy for the whole subtree, parents before children.
    const std::size_t n = object.components_.size();
    for (std::size_t i = 0; i < n && i < object.components_.size(); ++i) FinishDestroy(*object.components_[i]);
    auto children = object.transform_.children();
    for (auto* child : children) {
        // Marked again because a child may have been attached after the first marking.
        MarkDestroyed(child->gameObject());
        FinishDestroy(child->gameObject());
    }
    componentsDirty_ = true;
}

void Scene::FlushDestroyed() {
    if (!componentsDirty_) return;
    componentsDirty_ = false;
    auto dropRemoved = [](std::vector<Component*>& v) {
        v.erase(std::remove_if(v.begin(), v.end(), [](Component* c) { return c->removed_.value(); }), v.end());
    };
    // These lists do not own their components, so they are purged before the owners below let go
    // of them.
    dropRemoved(components_);
    dropRemoved(fixedUpdates_);
    dropRemoved(updates_);
    dropRemoved(lateUpdates_);
    // If two of ten entries were removed, a running loop now ends at 8 and does not read past the
    // list.
    for (RunningPhase* phase : running_) phase->end = std::min(phase->end, phase->list.size());
    dropRemoved(pendingStart_);
    dropRemoved(pendingActivation_);
    // Keep the dying objects alive until every list is clean, then release them at once.
    std::vector<std::shared_ptr<GameObject>> dying;
    for (auto& o : objects_) {
        if (o->gone_) {
            dying.push_back(o);
            continue;
        }
        auto& comps = o->components_;
        for (auto it = comps.begin(); it != comps.end();) {
            if ((*it)->removed_) {
                it = comps.erase(it);
            } else {
                ++it;
            }
        }
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::shared_ptr<GameObject>& o) { return o->gone_; }),
                   objects_.end());
    for (auto& o : dying) {
        // Only the top of a dying subtree has a surviving parent, and that parent must drop its
        // link.
        Transform* parent = o->transform_.parent_;
        if (parent && !parent->gameObject().gone_) o->transform_.DetachFromParent();
    }
    for (auto& o : dying) {
        // With the links cut, no dying object points to another that has already been released.
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
    }
}

void Scene::RunEndOfFrame(RoutineScheduler& routines) {
    if (!timedDestroys_.empty()) {
        const float now = Time::time();
        std::vector<TimedDestroy> keep;
        std::vector<GameObject*> due;
        for (auto& t : timedDestroys_) {
            if (!t.object) continue;
            if (t.at <= now)
                due.push_back(t.object.Get());
            else
                keep.push_back(t);
        }
        timedDestroys_ = std::move(keep);
        // These join the queue drained just below, so they go in this same call.
        for (auto* o : due) Destroy(o);
    }
    // OnDestroy may destroy more; go on until nothing is queued.
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) FinishDestroy(*c);
        for (GameObject* o : objects) FinishDestroy(*o);
    }
    FlushDestroyed();
    if (pendingLoad_) {
        auto build = std::move(pendingLoad_);
        // Cleared before any callback runs, so a LoadScene called during the teardown or from
        // build is kept for the next frame.
        pendingLoad_ = nullptr;
        std::vector<GameObject*> roots;
        for (auto& o : objects_)
            if (!o->transform_.parent_ && !o->keepAcrossLoads_) roots.push_back(o.get());
        for (auto* r : roots) {
            MarkDestroyed(*r);
            FinishDestroy(*r);
        }
        FlushDestroyed();
        timedDestroys_.clear();
        build();
    }
    (void)routines;
}

void Scene::KeepAcrossLoads(GameObject* object) {
    // A load looks at roots only, so the flag goes on the root and keeps its whole tree.
    if (object) object->transform_.root()->gameObject().keepAcrossLoads_ = true;
}

// Nothing happens until RunEndOfFrame; a second call before then replaces the first.
void Scene::LoadScene(std::function<void()> build) { pendingLoad_ = std::move(build); }

void Scene::DestroyAll() {
    // Collected first because the callbacks may add to objects_. Objects kept across loads are
    // included here.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform_.parent_) roots.push_back(o.get());
    for (auto* r : roots) {
        MarkDestroyed(*r);
        FinishDestroy(*r);
    }
    destroyQueue_.clear();
    // Components that went with their objects return at once through removed_.
    for (auto* c : componentDestroyQueue_) FinishDestroy(*c);
    componentDestroyQueue_.clear();
    FlushDestroyed();
    objects_.clear();
    components_.clear();
    fixedUpdates_.clear();
    updates_.clear();
    lateUpdates_.clear();
    pendingStart_.clear();
    pendingActivation_.clear();
    timedDestroys_.clear();
    NoteWatchedChange();
}

}  // namespace eng
