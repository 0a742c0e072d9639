#pragma once
// Routine: a resumable routine written as a C++20 coroutine.
//
//   eng::Routine Blink(Light* l) {
//       co_await eng::WaitSeconds{0.5f};    // scaled game time
//       co_await eng::WaitRealSeconds{1};   // real time, ignores the time scale
//       co_await eng::WaitFrame{};          // the next frame
//       co_await eng::WaitEndOfFrame{};     // after rendering
//       co_await OtherRoutine();            // runs it to its end first
//   }
//
// Start one with Component::StartRoutine; it runs at once up to its first wait. Every wait ends
// on a later frame, never the frame it began in (so a wait of 0 seconds lasts one frame).
#include <coroutine>
#include <functional>
#include <utility>

namespace eng {

struct WaitFrame {};
struct WaitEndOfFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};

enum class RoutinePhase { Frame, EndOfFrame };

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Wait {
        enum class Kind { Ready, Frame, EndOfFrame, Seconds, RealSeconds, Until } kind = Kind::Ready;
        double target = 0.0;
        long setFrame = 0;
        bool setAtEndOfFrame = false;
        std::function<bool()> condition;
        bool Satisfied(RoutinePhase phase) const;
    };

    struct promise_type {
        Wait wait;
        Handle child;  // a routine this one awaits; owned here

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitFrame);
        std::suspend_always await_transform(WaitEndOfFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(Routine&& nested);
        ~promise_type() {
            if (child) child.destroy();
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Runs the innermost awaited routine while its wait is over; true once the routine has ended.
    // Used by the scheduler; a test may call it to drive a routine by hand.
    static bool Drive(Handle root);
    static bool Ready(Handle root, RoutinePhase phase);
    // What the innermost awaited routine waits for now; null once the routine has ended.
    static const Wait* CurrentWait(Handle root);

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace eng
