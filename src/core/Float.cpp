/*
 * Passes the stored value to the animator's float setter and leaves the parameter object
 * unchanged.
 */
#include "src/core/Float.h"

#include "engine/anim/Animator.h"

namespace ink {

void Float::PushToAnimator(eng::Animator& animator) const {
    animator.SetFloat(Name, Value);
}

}  // namespace ink
