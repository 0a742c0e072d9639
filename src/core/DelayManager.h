#pragma once
// DelayManager: runs a callback later, on its own scene object (kept across scene loads).
//   ExecuteInOneFrame      on the next frame (routine phase)
//   ExecuteInEndOnFrame    at the end of this frame, after rendering
//   ExecuteInTime          after timeDelay seconds of scaled time; a negative delay runs the callback
//                          at once and returns no handle (0); 0 waits for a later frame; a time scale
//                          of 0 holds the wait
//   ExecuteInTimeUnscaled  after timeDelay real seconds, through an UnscaledTimer; stop that timer to
//                          cancel. The manager keeps the timer alive until it completes or is stopped.
// StopExecuter cancels a routine handle; a finished or absent (0) handle is ignored. A missing
// callback is skipped.
#include <functional>
#include <memory>
#include <vector>

#include "engine/routines/Routine.h"
#include "src/core/SingletonComponent.h"
#include "src/core/UnscaledTimer.h"
#include "engine/scene/Fresh.h"

namespace ink {

class DelayManager : public SingletonComponent<DelayManager> {
public:
    ENG_COMPONENT(DelayManager)
    using Action = std::function<void()>;

    DelayManager() = default;

    eng::RoutineHandle ExecuteInOneFrame(Action callback);
    eng::RoutineHandle ExecuteInEndOnFrame(Action callback);
    eng::RoutineHandle ExecuteInTime(float timeDelay, Action callback);
    std::shared_ptr<UnscaledTimer> ExecuteInTimeUnscaled(float timeDelay, Action callback);
    void StopExecuter(eng::RoutineHandle handle);

    // Releases the unscaled timers that have finished or were stopped.
    void Update() override;
    void OnDestroy() override { unscaledTimers_.clear(); }

private:
    eng::RoutineHandle Run(eng::Routine routine, const char* what);

    eng::Fresh<std::vector<std::shared_ptr<UnscaledTimer>>> unscaledTimers_;
};

}  // namespace ink
