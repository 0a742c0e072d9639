#pragma once
#include "src/core/AnimatorParameter.h"

namespace ink {

// Sets the animator's bool parameter Name to Value.
class Bool : public AnimatorParameter {
public:
    Bool(std::string name, bool value) : AnimatorParameter(std::move(name)), Value(value) {}
    void PushToAnimator(eng::Animator& animator) const override;

    bool Value;
};

}  // namespace ink
