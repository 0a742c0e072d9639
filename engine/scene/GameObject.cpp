/*
 * Keeps an object's cached active state in step with its ancestors, and tells the scene when a
 * component is attached or something watched changes.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace eng {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::shared_ptr<Component> component) {
    // The owner and the list entry come before Register, which may run Awake and OnEnable at once;
    // both hooks may use them.
    component->gameObject_ = this;
    components_.push_back(component);
    scene_->Register(component);
}

void GameObject::SetTag(std::string tag) {
    if (tag_ == tag) return;
    tag_ = std::move(tag);
    if (HasWatched()) scene_->NoteWatchedChange();
}

bool GameObject::HasWatched() const {
    for (auto& c : components_)
        if (c->watched_) return true;
    return false;
}

bool GameObject::HasWatchedInTree() const {
    if (HasWatched()) return true;
    for (auto* child : transform_.children())
        if (child->gameObject().HasWatchedInTree()) return true;
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // An unchanged result ends the walk, since descendants depend on this object only through the
    // cached value. SetActive(true) under an inactive parent computes false again, so no callback
    // runs.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    scene_->OnActiveChanged(*this);
    // Callbacks above may reparent children; walk a copy.
    auto children = transform_.children();
    for (auto* child : children)
        if (child->parent() == &transform_) child->gameObject().RefreshActiveInHierarchy();
}

}  // namespace eng
