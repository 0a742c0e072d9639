#pragma once
// EngineState<T>: engine-wide state of one kind (a file's `struct State`, the registry of the running
// engine's canvases, a manager's instance) kept in one holder, so that each engine - each test, a
// restart - starts from the same state, whatever the engine before it left behind.
//
//   struct State { std::vector<Canvas*> canvases; int nextId = 1; };
//   State& S() { return eng::EngineState<State>::Get(); }
//
// Get() makes the T on first use (before an engine runs, too: settings made at start-up hold until
// the first engine shuts down). When the engine shuts down the T starts over: `value = T{}`, or the
// T's own Reset() when it has one (for a T that holds a lock or an atomic). The start-over is
// registered with the engine once, by the holder, in the order the kinds were first used.
//
// T is a type of the file's own (a struct in its unnamed namespace): two files never share one.
//
// Not for what outlives an engine by design: the log's sink, templates registered with the content,
// the content folder. Those stay where they are.
#include <type_traits>

namespace eng {

namespace detail {
// Runs reset when the engine shuts down, after the engine's own hooks registered before it.
void AtEngineShutdown(void (*reset)());
}  // namespace detail

template <typename T>
class EngineState {
public:
    static T& Get() { return Held().value; }

private:
    struct Slot {
        Slot() { detail::AtEngineShutdown(&StartOver); }
        T value{};
    };
    static Slot& Held() {
        static Slot slot;
        return slot;
    }
    static void StartOver() {
        T& value = Held().value;
        if constexpr (requires { value.Reset(); }) {
            value.Reset();
        } else {
            // The fresh state is in place before the old one's destructors run, so that whatever
            // they read finds a clean state.
            T old = static_cast<T&&>(value);
            value = T{};
        }
    }
};

}  // namespace eng
