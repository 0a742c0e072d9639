/*
 * Keeps registered_ in step with the updater's real-time list, from Start until the timer stops,
 * completes or is destroyed.
 */
#include "src/core/UnscaledTimer.h"

#include "src/core/CustomUpdater.h"

namespace ink {

UnscaledTimer::~UnscaledTimer() {
    if (!registered_) return;
    if (auto* updater = CustomUpdater::InstanceIfCreated()) updater->UnregisterUnscaled(this);
}

void UnscaledTimer::Start() {
    TimerBase::Start();
    if (registered_) return;  // a restart, not a second registration (that would tick twice)
    if (auto* updater = CustomUpdater::Instance()) {
        updater->RegisterUnscaled(this);
        // Set only once an updater has taken the timer; otherwise a later Start tries again.
        registered_ = true;
    }
}

void UnscaledTimer::Stop() {
    TimerBase::Stop();
    if (!registered_) return;
    registered_ = false;
    if (auto* updater = CustomUpdater::InstanceIfCreated()) updater->UnregisterUnscaled(this);
}

}  // namespace ink
