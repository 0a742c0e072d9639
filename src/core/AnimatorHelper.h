#pragma once
#include <vector>

#include "engine/scene/Ref.h"
#include "src/core/AnimatorParameter.h"

namespace ink {

struct AnimatorHelper {
    // Pushes the parameter to every animator of the list, in list order; empty entries are skipped.
    static void AnimatorsSet(const std::vector<eng::Animator*>& animators,
                             const AnimatorParameter& parameter);
    static void AnimatorsSet(const std::vector<eng::Ref<eng::Animator>>& animators,
                             const AnimatorParameter& parameter);
};

}  // namespace ink
