/*
 * Passes a component's requests on to its scene: switching it on or off goes through the scene's
 * activation code, and routines are started and stopped by the scene's scheduler with this
 * component as their owner.
 */
#include "engine/scene/Component.h"

#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Scene.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (watched_ && gameObject_) gameObject_->scene().NoteWatchedChange();
    // On an inactive object only the flag changes; ActivateComponent reads it once the object
    // becomes active.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (enabled)
        gameObject_->scene().ActivateComponent(*this);
    else
        gameObject_->scene().DeactivateComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    auto* scheduler = gameObject_ ? gameObject_->scene().routines() : nullptr;
    if (!scheduler || !isActiveAndEnabled()) return 0;  // an inactive owner cannot run routines
    return scheduler->Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    // The scheduler is told the owner as well as the handle. Without an object or a scheduler
    // there is nothing to stop.
    if (auto* scheduler = gameObject_ ? gameObject_->scene().routines() : nullptr) scheduler->Stop(*this, handle);
}

void Component::StopAllRoutines() {
    if (auto* scheduler = gameObject_ ? gameObject_->scene().routines() : nullptr) scheduler->StopAll(*this);
}

}  // namespace eng
