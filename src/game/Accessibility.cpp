/*
 * Reads and writes two settings through the statistics manager and raises one shared event. The
 * setters ignore a value that is already stored, so listeners hear only of real changes.
 */
#include "src/game/Accessibility.h"

#include "src/game/StatisticsManager.h"

namespace ink {

bool Accessibility::IsLeftHanded() {
    return StatisticsManager::Instance().IsLeftHanded();
}

void Accessibility::SetLeftHanded(bool enabled) {
    if (enabled == IsLeftHanded()) return;
    StatisticsManager::Instance().SetIsLeftHanded(enabled);
    // Raised after storing, so a listener that reads the setting back gets the new value.
    OnChanged().Invoke();
}

bool Accessibility::IsReducedMotion() {
    return StatisticsManager::Instance().IsReducedMotion();
}

void Accessibility::SetReducedMotion(bool enabled) {
    if (enabled == IsReducedMotion()) return;
    StatisticsManager::Instance().SetIsReducedMotion(enabled);
    OnChanged().Invoke();
}

float Accessibility::MotionPace() {
    return IsReducedMotion() ? kReducedMotionPace : 1.0f;
}

Event<>& Accessibility::OnChanged() {
    static Event<> changed;
    return changed;
}

}  // namespace ink
