/*
 * Applies one parameter to many animators. Each overload only walks its list; the parameter's
 * virtual PushToAnimator decides which setter is used, so a new kind of parameter needs no change
 * here.
 */
#include "src/core/AnimatorHelper.h"

#include "engine/anim/Animator.h"

namespace ink {

void AnimatorHelper::AnimatorsSet(const std::vector<eng::Animator*>& animators,
                                  const AnimatorParameter& parameter) {
    for (eng::Animator* a : animators)
        if (a) parameter.PushToAnimator(*a);
}

void AnimatorHelper::AnimatorsSet(const std::vector<eng::Ref<eng::Animator>>& animators,
                                  const AnimatorParameter& parameter) {
    for (const auto& a : animators)
        if (eng::Animator* animator = a.Get()) parameter.PushToAnimator(*animator);
}

}  // namespace ink
