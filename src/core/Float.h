#pragma once
#include "src/core/AnimatorParameter.h"

namespace ink {

// Sets the animator's float parameter Name to Value.
class Float : public AnimatorParameter {
public:
    Float(std::string name, float value) : AnimatorParameter(std::move(name)), Value(value) {}
    void PushToAnimator(eng::Animator& animator) const override;

    float Value;
};

}  // namespace ink
