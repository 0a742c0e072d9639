/*
 * Steps chains of nested coroutines and decides when their waits are over. Each co_await stores in
 * the awaiting promise either a Wait or a child coroutine, and Ready, CurrentWait and Drive follow
 * the children to the innermost one, whose wait alone counts. Drive drops that wait without
 * testing it, so Ready has to be asked first.
 */
#include "engine/routines/Routine.h"

#include <exception>

#include "engine/app/EngineState.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
Routine::Wait MakeWait(Routine::Wait::Kind kind, double target = 0.0) {
    Routine::Wait w;
    w.kind = kind;
    w.target = target;
    w.setFrame = Time::frameCount();
    return w;
}
struct Phase {
    bool endOfFrame = false;
};
bool& InEndOfFramePhase() {
    return EngineState<Phase>::Get().endOfFrame;
}
Routine::Handle Leaf(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}
}  // namespace

bool Routine::Wait::Satisfied(RoutinePhase phase) const {
    const long frame = Time::frameCount();
    switch (kind) {
        case Kind::Ready: return true;
        case Kind::EndOfFrame:
            // A wait begun in frame 10 before the end phase ends in that frame's end phase; one
            // begun during the end phase holds until frame 11.
            return phase == RoutinePhase::EndOfFrame && (frame > setFrame || !setAtEndOfFrame);
        default: break;
    }
    // Tested before the second switch, so a condition is not called in the frame its wait began.
    if (phase != RoutinePhase::Frame || frame <= setFrame) return false;
    switch (kind) {
        case Kind::Frame: return true;
        case Kind::Seconds: return Time::time() >= target;
        case Kind::RealSeconds: return Time::realtimeSinceStartup() >= target;
        // An empty condition counts as met, since calling an empty std::function would throw.
        case Kind::Until: return !condition || condition();
        default: return true;
    }
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type. As it is swallowed here, the coroutine ends as if
        // finished, and a parent awaiting it goes on.
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitFrame) {
    wait = MakeWait(Wait::Kind::Frame);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitEndOfFrame) {
    wait = MakeWait(Wait::Kind::EndOfFrame);
    wait.setAtEndOfFrame = InEndOfFramePhase();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = MakeWait(Wait::Kind::Seconds, static_cast<double>(Time::time()) + w.seconds);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = MakeWait(Wait::Kind::RealSeconds, static_cast<double>(Time::realtimeSinceStartup()) + w.seconds);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = MakeWait(Wait::Kind::Until);
    wait.condition = std::move(w.condition);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
    // Release hands over ownership, so the temporary's destructor leaves the frame alive. An empty
    // nested routine gives no child, and the parent is then Ready at the next check.
    wait = Wait{};
    if (child) child.destroy();
    child = nested.Release();
    return {};
}

bool Routine::Ready(Handle root, RoutinePhase phase) {
    if (!root || root.done()) return false;
    return Leaf(root).promise().wait.Satisfied(phase);
}

const Routine::Wait* Routine::CurrentWait(Handle root) {
    if (!root || root.done()) return nullptr;
    return &Leaf(root).promise().wait;
}

bool Routine::Drive(Handle root) {
    if (!root || root.done()) return true;
    for (;;) {
        Handle leaf = Leaf(root);
        // Cleared before resuming, because the resumed code stores its next wait here.
        leaf.promise().wait = Wait{};
        leaf.resume();
        if (leaf.done()) {
            // The root's frame is left for the caller to destroy.
            if (leaf == root) return true;
            // Find the parent, drop the finished child and go on running the parent.
            Handle parent = root;
            while (parent.promise().child != leaf) parent = parent.promise().child;
            // A finished child stays suspended at its end until destroyed; the handle is then
            // cleared so that Leaf cannot follow it into freed memory.
            parent.promise().child.destroy();
            parent.promise().child = {};
            continue;
        }
        if (leaf.promise().child) continue;  // it awaits a nested routine: start that one now
        return false;
    }
}

void SetEndOfFramePhaseForRoutines(bool inEndPhase) { InEndOfFramePhase() = inEndPhase; }

}  // namespace eng
