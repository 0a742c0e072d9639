/*
 * Runs registered objects on two clocks: Update passes the scaled frame delta, while a routine
 * started in OnEnable passes real elapsed time.
 */
#include "src/core/CustomUpdater.h"

#include "engine/time/Time.h"

namespace ink {

void CustomUpdater::OnEnable() {
    updateRoutine = StartRoutine(UnscaledUpdateRoutine());
}

void CustomUpdater::OnDestroy() {
    StopRoutine(updateRoutine);
    updateRoutine = 0;
}

void CustomUpdater::Update() {
    const float dt = eng::Time::deltaTime();
    customUpdateObjects.Walk(false, [dt](ICustomUpdate* o) { o->CustomUpdate(dt); });
}

eng::Routine CustomUpdater::UnscaledUpdateRoutine() {
    lastUpdateTime = eng::Time::realtimeSinceStartup();
    co_await eng::WaitFrame{};
    for (;;) {
        RunUnscaledPass();
        lastUpdateTime = eng::Time::realtimeSinceStartup();
        co_await eng::WaitFrame{};
    }
}

void CustomUpdater::RunUnscaledPass() {
    // Copied once, so each object measures from the same start; one reached 2 ms later in the pass
    // gets a delta 2 ms longer.
    const float since = lastUpdateTime;
    customUnscaledUpdateObjects.Walk(
        true, [since](ICustomUpdate* o) { o->CustomUpdate(eng::Time::realtimeSinceStartup() - since); });
}

}  // namespace ink
