/*
 * Pulses the hint's own scale while at least one direct child is active, and deactivates those
 * children when the drag-right event arrives. The children's active flags are the visibility state
 * that Show writes and IsShown and Update read. The event subscription follows the component's
 * enable and disable calls, with subscribed_ keeping the two paired.
 */
#include "src/ui/WalkHint.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"

namespace ink {

void WalkHint::Show(bool show) {
    age_ = 0.0f;
    // The hint's content is its children, so the hint keeps listening while they are hidden.
    for (eng::Transform* child : transform().children()) child->gameObject().SetActive(show);
}

bool WalkHint::IsShown() const {
    for (const eng::Transform* child : transform().children())
        if (child->gameObject().activeSelf()) return true;
    return false;
}

void WalkHint::OnEnable() {
    if (subscribed_) return;
    EventsManager::Instance().Subscribe(EventKeys::GameStartDraggingRight, this, false);
    subscribed_ = true;
}

void WalkHint::OnDisable() {
    if (!subscribed_) return;
    EventsManager::Instance().Unsubscribe(EventKeys::GameStartDraggingRight, this);
    subscribed_ = false;
}

void WalkHint::OnEvent(const std::string&, const EventParams&) {
    Show(false);
}

void WalkHint::Update() {
    if (!IsShown()) return;
    age_ += eng::Time::unscaledDeltaTime();
    // With the defaults the scale swings between 0.9 and 1.1, one cycle in about 0.67 s; age 0
    // gives exactly 1.
    const float pulse = 1.0f + pulseAmount * std::sin(age_ * pulsesPerSecond * 6.2831853f);
    transform().SetLocalScale(glm::vec3(pulse, pulse, 1.0f));
}

}  // namespace ink
