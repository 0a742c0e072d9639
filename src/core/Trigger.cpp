/*
 * Pushing hands the animator just Name; a trigger carries no value.
 */
#include "src/core/Trigger.h"

#include "engine/anim/Animator.h"

namespace ink {

void Trigger::PushToAnimator(eng::Animator& animator) const {
    animator.SetTrigger(Name);
}

}  // namespace ink
