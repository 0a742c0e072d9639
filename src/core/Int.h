#pragma once
#include "src/core/AnimatorParameter.h"

namespace ink {

// Sets the animator's int parameter Name to Value.
class Int : public AnimatorParameter {
public:
    Int(std::string name, int value) : AnimatorParameter(std::move(name)), Value(value) {}
    void PushToAnimator(eng::Animator& animator) const override;

    int Value;
};

}  // namespace ink
