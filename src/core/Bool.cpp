/*
 * Reads Value at push time, so later changes to it count.
 */
#include "src/core/Bool.h"

#include "engine/anim/Animator.h"

namespace ink {

void Bool::PushToAnimator(eng::Animator& animator) const {
    animator.SetBool(Name, Value);
}

}  // namespace ink
