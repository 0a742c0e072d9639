/*
 * Copies the accessibility pace to animator speeds on enable and on each change notice while
 * subscribed.
 */
#include "src/ui/MotionPace.h"

#include "engine/scene/GameObject.h"
#include "src/game/Accessibility.h"

namespace ink {

void MotionPace::OnEnable() {
    // Catches up with changes made while disabled, when nothing was subscribed.
    Apply();
    if (!subscribed_) Accessibility::OnChanged().Subscribe(this, [this] { Apply(); });
    subscribed_ = true;
}

void MotionPace::OnDisable() {
    if (subscribed_) Accessibility::OnChanged().Unsubscribe(this);
    subscribed_ = false;
}

void MotionPace::Apply() {
    const float pace = Accessibility::MotionPace();
    if (animators.empty()) {
        for (eng::Animator* animator : gameObject().GetComponents<eng::Animator>()) animator->speed = pace;
        return;
    }
    // A filled list replaces the object's own animators; dead entries are skipped.
    for (const auto& ref : animators)
        if (eng::Animator* animator = ref.Get()) animator->speed = pace;
}

}  // namespace ink
