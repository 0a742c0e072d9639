#pragma once
// Singleton<T>: a plain-object manager (class EventsManager : public Singleton<EventsManager>).
// The first read of Instance() default-constructs the T (under a lock, so concurrent first reads make
// one); later reads return it. It lives until the engine shuts down, when it is deleted so that the
// next engine starts clean. T's constructor must not read Instance().
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "src/core/SimpleTypeName.h"

namespace ink {

template <typename T>
class Singleton {
public:
    static T& Instance() {
        Holder& h = holder();
        if (T* ready = h.ready.load(std::memory_order_acquire)) return *ready;
        std::lock_guard<std::recursive_mutex> lock(h.mutex);
        if (T* ready = h.ready.load(std::memory_order_relaxed)) return *ready;
        if (h.constructing) {
            eng::Log::Error("{} reads its own Instance while it is being constructed", SimpleTypeName<T>());
            std::abort();
        }
        if (!h.resetHooked) {
            h.resetHooked = true;
            eng::Engine::AddShutdownHook([] {
                Holder& held = holder();
                std::lock_guard<std::recursive_mutex> l(held.mutex);
                held.ready.store(nullptr, std::memory_order_release);
                held.value.reset();
            });
        }
        h.constructing = true;
        h.value = std::make_unique<T>();
        h.constructing = false;
        h.ready.store(h.value.get(), std::memory_order_release);
        return *h.value;
    }

    // Does nothing: Instance().DummyCall() forces the singleton into existence.
    void DummyCall() {}

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    struct Holder {
        std::recursive_mutex mutex;
        std::atomic<T*> ready{nullptr};
        std::unique_ptr<T> value;
        bool constructing = false;
        bool resetHooked = false;
    };
    static Holder& holder() {
        static Holder h;
        return h;
    }
};

}  // namespace ink
