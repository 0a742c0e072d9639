#pragma once
// SingletonComponent<T>: the base of the game's managers that live on a scene object
// (class GameManager : public SingletonComponent<GameManager>). The first read of Instance()
//   1. takes the active scene object named exactly after T ("GameManager"), else
//   2. builds the template "Prefabs/" + name through eng::Resources, else
//   3. makes a new empty object of that name carrying a new T;
// then keeps the object across scene loads, calls Initialize() once, and returns the same T for
// every later read. Reads from T's own Awake or Initialize get the instance being made.
//
// The instance lives until the engine shuts down (the holder empties then, so the next engine starts
// clean). Should the object be destroyed anyway, the next read logs it and makes a new one rather than
// hand out a dead manager. Creation is guarded by a lock, so concurrent first reads make one T.
//
// Start() is the hook that runs before the object's first frame tick; an override calls the base first.
// T must put ENG_COMPONENT(T) in its class (that gives the name looked up).
#include <string>

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "src/core/SingletonHolder.h"

namespace ink {

template <typename T>
class SingletonComponent : public eng::Component {
public:
    static constexpr const char* ResourcesPath = "Prefabs/";

    // The one T, made on the first read. Null only when no engine is running.
    static T* Instance() { return Holder::Get(); }
    // The instance if it has been made, without making it.
    static T* InstanceIfCreated() { return Holder::IfMade(); }

    // Does nothing: Instance()->DummyCall() forces the manager into existence.
    void DummyCall() {}

    // Runs before the first frame tick; empty here.
    void Start() override {}
    // One-time set-up, called by the creation above (not for an instance nobody asked for).
    virtual void Initialize() {}

protected:
    SingletonComponent() = default;

private:
    struct Maker {
        using Owner = eng::Ref<T>;
        template <typename State>
        static T* Make(State& s) {
            return Create(s);
        }
        static bool Alive(const Owner& owner) { return static_cast<bool>(owner); }
        static void Lost() { eng::Log::Warning("{} was destroyed; a new one is made", T::StaticTypeName()); }
        // Awake or Initialize of the instance being made get it.
        template <typename State>
        static T* Reentered(State& s) {
            return s.making ? s.making : Create(s);
        }
    };
    using Holder = SingletonHolder<T, Maker>;

    template <typename State>
    static T* Create(State& h) {
        const std::string name = T::StaticTypeName();
        if (!eng::Engine::Exists()) {
            eng::Log::Error("{} is asked for while no engine runs", name);
            return nullptr;
        }
        eng::Scene& scene = eng::Engine::Get().scene();
        eng::GameObject* object = nullptr;
        T* instance = nullptr;
        {
            // Holds Awake of a new object until the instance is known, so that Awake may read Instance().
            eng::Scene::BuildScope scope(scene);
            object = scene.Find(name);
            const char* source = "scene object";
            if (!object) {
                object = eng::Resources::Instantiate(ResourcesPath + name);
                source = "template";
            }
            if (object) {
                instance = object->GetComponent<T>();
                if (!instance) {
                    eng::Log::Error("{} '{}' carries no {}; one is added to it", source, name, name);
                    instance = object->template AddComponent<T>();
                }
            } else {
                object = scene.CreateObject(name);
                instance = object->template AddComponent<T>();
            }
            h.making = instance;
        }
        scene.KeepAcrossLoads(object);
        h.owner = instance;
        instance->Initialize();
        return instance;
    }
};

}  // namespace ink
