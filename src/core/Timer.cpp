/*
 * Keeps a timer registered with CustomUpdater from Start until Stop or destruction, with
 * registered_ guarding against doing either twice.
 */
#include "src/core/Timer.h"

#include "src/core/CustomUpdater.h"

namespace ink {

Timer::~Timer() {
    if (!registered_) return;
    if (auto* updater = CustomUpdater::InstanceIfCreated()) updater->Unregister(this);
}

void Timer::Start() {
    TimerBase::Start();
    if (registered_) return;  // a restart, not a second registration (that would tick twice)
    if (auto* updater = CustomUpdater::Instance()) {
        updater->Register(this);
        // Set only once an updater took the timer, so otherwise a later Start tries again.
        registered_ = true;
    }
}

void Timer::Stop() {
    TimerBase::Stop();
    if (!registered_) return;
    registered_ = false;
    if (auto* updater = CustomUpdater::InstanceIfCreated()) updater->Unregister(this);
}

}  // namespace ink
