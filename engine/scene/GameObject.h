/*
 * Holds an object's state and its component lookups. The scene owns the object, the object owns
 * its components, and the lookups hand out raw pointers that keep nothing alive. Searches match by
 * dynamic_cast and go through the transform links, down to children or up to parents. Component.h
 * and this header include each other, so the templates that need both classes complete,
 * Component::GetComponent among them, are defined at the end.
 */
#pragma once
// GameObject: a named node of the scene with a Transform, a layer, a tag and components.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace eng {

class Component;
class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    // The scene and the transform tree refer to an object by its address, so it cannot be copied
    // as a value; Scene::CloneTree builds a new one and fills it field by field.
    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    bool destroyed() const { return destroyed_; }
    bool keptAcrossLoads() const { return keepAcrossLoads_; }

    // Adds a component; Awake and OnEnable run now if the object is active (or once the
    // prefab or clone being built is complete).
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        // The first match in attach order wins, and T may be a base class of the component. A
        // component flagged by Destroy is skipped although it stays in the list until the flush.
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    void Attach(std::shared_ptr<Component> component);
    void RefreshActiveInHierarchy();
    bool HasWatched() const;
    bool HasWatchedInTree() const;  // here or in any descendant
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Scene* scene_;
    std::string name_;
    Transform transform_;
    // Declared after transform_, so the components are destroyed first and the transform still
    // exists while their destructors run.
    std::vector<std::shared_ptr<Component>> components_;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    // Cached: activeSelf_ and the parent's activeInHierarchy_. RefreshActiveInHierarchy must run
    // after either input changes.
    bool activeInHierarchy_ = true;
    // Set by Scene::MarkDestroyed, before OnDisable and OnDestroy run; gone_ follows when those
    // callbacks begin.
    bool destroyed_ = false;
    // Read on root objects only, when a load clears the scene.
    bool keepAcrossLoads_ = false;
    bool gone_ = false;  // fully destroyed, waiting to be released
};

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    // Nothing below an inactive object is active in the hierarchy, so the whole branch can be left
    // out.
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
        if (c->destroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (auto* child : transform_.children()) {
        child->gameObject().CollectInChildren(out, includeInactive, firstOnly);
        // With firstOnly, a filled list means the match was found, so the caller must pass in an
        // empty one.
        if (firstOnly && !out.empty()) return;
    }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    // The search begins at this object itself and takes no account of active state.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace eng
