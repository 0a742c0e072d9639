#pragma once
// ScriptableSingleton<T>: a data asset read once and shared. The first read of Instance() loads the
// resource whose path is T's simple type name, with no folder (eng::Resources::Load<T>, so T needs a
// default constructor and from_json). When it is missing or unreadable the error
// "Can't find resource of <name>" is logged and a default T is used instead. The instance lives until
// the engine shuts down; the next engine loads it again.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "src/core/SimpleTypeName.h"
#include "src/core/SingletonHolder.h"

namespace ink {

template <typename T>
class ScriptableSingleton {
public:
    static std::string ScriptableName() { return SimpleTypeName<T>(); }

    static T& Instance() { return *Holder::Get(); }

protected:
    ScriptableSingleton() = default;
    ~ScriptableSingleton() = default;

private:
    struct Maker {
        using Owner = std::unique_ptr<T>;
        template <typename State>
        static T* Make(State& s) {
            const std::string name = ScriptableName();
            if (auto loaded = eng::Resources::Load<T>(name)) {
                s.owner = std::make_unique<T>(*loaded);
            } else {
                eng::Log::Error("Can't find resource of {}", name);
                s.owner = std::make_unique<T>();
            }
            return s.owner.get();
        }
        static bool Alive(const Owner&) { return true; }
        static void Lost() {}
        // Reading the asset from inside its own loading is a fault: said, not a hang.
        template <typename State>
        static T* Reentered(State&) {
            eng::Log::Error("{} reads its own Instance while it is being loaded", ScriptableName());
            std::abort();
        }
    };
    using Holder = SingletonHolder<T, Maker>;
};

}  // namespace ink
