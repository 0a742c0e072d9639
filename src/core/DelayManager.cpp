/*
 * Turns a callback and a delay into a coroutine or an unscaled timer. The three coroutine delays
 * go through Run, which starts the routine and reports a failure, and their handles go back to
 * StopExecuter. Unscaled delays bypass routines: the timer is shared with the caller and held in a
 * list that Update sweeps.
 */
#include "src/core/DelayManager.h"

namespace ink {

namespace {

// The callback is taken by value, so it lives in the coroutine frame while the routine is
// suspended.
eng::Routine AfterFrame(DelayManager::Action callback) {
    co_await eng::WaitFrame{};
    if (callback) callback();
}

eng::Routine AtEndOfFrame(DelayManager::Action callback) {
    co_await eng::WaitEndOfFrame{};
    if (callback) callback();
}

eng::Routine AfterSeconds(float seconds, DelayManager::Action callback) {
    co_await eng::WaitSeconds{seconds};
    if (callback) callback();
}

}  // namespace

eng::RoutineHandle DelayManager::Run(eng::Routine routine, const char* what) {
    const eng::RoutineHandle handle = StartRoutine(std::move(routine));
    // A handle of 0 means that nothing was started, so the callback will not run.
    if (handle == 0) eng::Log::Error("DelayManager is inactive; the {} is dropped", what);
    return handle;
}

eng::RoutineHandle DelayManager::ExecuteInOneFrame(Action callback) {
    return Run(AfterFrame(std::move(callback)), "one-frame delay");
}

eng::RoutineHandle DelayManager::ExecuteInEndOnFrame(Action callback) {
    return Run(AtEndOfFrame(std::move(callback)), "end-of-frame delay");
}

eng::RoutineHandle DelayManager::ExecuteInTime(float timeDelay, Action callback) {
    // The callback has already run when this returns, so the caller must be ready for it inside
    // the call.
    if (timeDelay < 0.0f) {
        if (callback) callback();
        return 0;
    }
    return Run(AfterSeconds(timeDelay, std::move(callback)), "delay");
}

std::shared_ptr<UnscaledTimer> DelayManager::ExecuteInTimeUnscaled(float timeDelay, Action callback) {
    auto timer = std::make_shared<UnscaledTimer>(timeDelay);
    if (callback) timer->SubscribeOnComplete(std::move(callback));
    timer->Start();
    unscaledTimers_.push_back(timer);
    return timer;
}

void DelayManager::StopExecuter(eng::RoutineHandle handle) {
    if (handle != 0) StopRoutine(handle);
}

void DelayManager::Update() {
    if (unscaledTimers_.empty()) return;
    // Dropping the manager's reference frees a timer only if the caller kept no copy of the
    // pointer.
    std::erase_if(unscaledTimers_,
                  [](const std::shared_ptr<UnscaledTimer>& t) { return !t->IsRegistered(); });
}

}  // namespace ink
