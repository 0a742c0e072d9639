#pragma once
// ScriptableSingleton<T>: a data asset read once and shared. The first read of Instance() loads the
// resource whose path is T's simple type name, with no folder (eng::Resources::Load<T>, so T needs a
// default constructor and from_json). When it is missing or unreadable the error
// "Can't find resource of <name>" is logged and a default T is used instead. The instance lives until
// the engine shuts down; the next engine loads it again.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "src/core/SimpleTypeName.h"

namespace ink {

template <typename T>
class ScriptableSingleton {
public:
    static std::string ScriptableName() { return SimpleTypeName<T>(); }

    static T& Instance() {
        Holder& h = holder();
        if (T* ready = h.ready.load(std::memory_order_acquire)) return *ready;
        std::lock_guard<std::mutex> lock(h.mutex);
        if (T* ready = h.ready.load(std::memory_order_relaxed)) return *ready;
        if (!h.resetHooked) {
            h.resetHooked = true;
            eng::Engine::AddShutdownHook([] {
                Holder& held = holder();
                std::lock_guard<std::mutex> l(held.mutex);
                held.ready.store(nullptr, std::memory_order_release);
                held.value.reset();
            });
        }
        const std::string name = ScriptableName();
        if (auto loaded = eng::Resources::Load<T>(name)) {
            h.value = std::make_unique<T>(*loaded);
        } else {
            eng::Log::Error("Can't find resource of {}", name);
            h.value = std::make_unique<T>();
        }
        h.ready.store(h.value.get(), std::memory_order_release);
        return *h.value;
    }

protected:
    ScriptableSingleton() = default;
    ~ScriptableSingleton() = default;

private:
    struct Holder {
        std::mutex mutex;
        std::atomic<T*> ready{nullptr};
        std::unique_ptr<T> value;
        bool resetHooked = false;
    };
    static Holder& holder() {
        static Holder h;
        return h;
    }
};

}  // namespace ink
