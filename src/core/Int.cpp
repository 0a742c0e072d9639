/*
 * Passes the stored value to the animator's integer setter and leaves the parameter object
 * unchanged.
 */
#include "src/core/Int.h"

#include "engine/anim/Animator.h"

namespace ink {

void Int::PushToAnimator(eng::Animator& animator) const {
    animator.SetInteger(Name, Value);
}

}  // namespace ink
