#pragma once
// SingletonHolder<T, Maker>: the one T of the running engine, made on the first read and forgotten
// when the engine shuts down, so that the next engine (each test, a restart) makes its own. Reads are
// lock-free once it is made; the first reads take a lock, so concurrent first reads make one T.
//
// The three kinds of manager differ only in their Maker - how the instance is made and held:
//   Singleton<T>            a plain object, default-constructed       (src/core/Singleton.h)
//   ScriptableSingleton<T>  a data asset, loaded by T's name          (src/core/ScriptableSingleton.h)
//   SingletonComponent<T>   a component on a scene object              (src/core/SingletonComponent.h)
//
// A Maker has
//   using Owner = ...;                       what holds the instance (unique_ptr, a scene Ref)
//   static T* Make(State& s);                makes it into s.owner; may set s.making early so that
//                                            reads from inside the making get it; null on failure
//   static bool Alive(const Owner& owner);   whether the instance made is still there
//   static T* Reentered(State& s);           what a read from inside the making gets
#include <atomic>
#include <mutex>

#include "engine/app/EngineState.h"

namespace ink {

template <typename T, typename Maker>
class SingletonHolder {
public:
    struct State {
        std::recursive_mutex mutex;
        std::atomic<T*> ready{nullptr};
        typename Maker::Owner owner{};
        T* making = nullptr;
        bool inMaking = false;

        // When the engine shuts down (eng::EngineState).
        void Reset() {
            typename Maker::Owner old;
            {
                std::lock_guard<std::recursive_mutex> lock(mutex);
                ready.store(nullptr, std::memory_order_release);
                old = std::move(owner);
                owner = {};
                making = nullptr;
                inMaking = false;
            }
            // `old` goes here, out of the lock: a destructor that reads a singleton finds it empty.
        }
    };

    static T* Get() {
        State& s = state();
        if (T* ready = s.ready.load(std::memory_order_acquire); ready && Maker::Alive(s.owner)) return ready;
        std::lock_guard<std::recursive_mutex> lock(s.mutex);
        if (T* ready = s.ready.load(std::memory_order_relaxed)) {
            if (Maker::Alive(s.owner)) return ready;
            Maker::Lost();
            s.ready.store(nullptr, std::memory_order_relaxed);
        }
        if (s.inMaking) return Maker::Reentered(s);
        s.inMaking = true;
        T* made = Maker::Make(s);
        s.inMaking = false;
        s.making = nullptr;
        s.ready.store(made, std::memory_order_release);
        return made;
    }

    // The instance if it has been made, without making it.
    static T* IfMade() {
        State& s = state();
        T* ready = s.ready.load(std::memory_order_acquire);
        return ready && Maker::Alive(s.owner) ? ready : nullptr;
    }

private:
    static State& state() { return eng::EngineState<State>::Get(); }
};

}  // namespace ink
