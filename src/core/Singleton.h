#pragma once
// Singleton<T>: a plain-object manager (class EventsManager : public Singleton<EventsManager>).
// The first read of Instance() default-constructs the T (under a lock, so concurrent first reads make
// one); later reads return it. It lives until the engine shuts down, when it is deleted so that the
// next engine starts clean. T's constructor must not read Instance().
#include <cstdlib>
#include <memory>

#include "engine/log/Log.h"
#include "src/core/SimpleTypeName.h"
#include "src/core/SingletonHolder.h"

namespace ink {

template <typename T>
class Singleton {
public:
    static T& Instance() { return *Holder::Get(); }

    // Does nothing: Instance().DummyCall() forces the singleton into existence.
    void DummyCall() {}

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    struct Maker {
        using Owner = std::unique_ptr<T>;
        template <typename State>
        static T* Make(State& s) {
            s.owner = std::make_unique<T>();
            return s.owner.get();
        }
        static bool Alive(const Owner&) { return true; }
        static void Lost() {}
        template <typename State>
        static T* Reentered(State&) {
            eng::Log::Error("{} reads its own Instance while it is being constructed", SimpleTypeName<T>());
            std::abort();
        }
    };
    using Holder = SingletonHolder<T, Maker>;
};

}  // namespace ink
