#pragma once
#include "src/core/AnimatorParameter.h"

namespace ink {

// Sets the animator's trigger Name.
class Trigger : public AnimatorParameter {
public:
    explicit Trigger(std::string name) : AnimatorParameter(std::move(name)) {}
    void PushToAnimator(eng::Animator& animator) const override;
};

}  // namespace ink
