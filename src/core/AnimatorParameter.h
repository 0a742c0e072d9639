#pragma once
// A parameter value that can be pushed to any number of animators (see AnimatorHelper).
#include <string>
#include <utility>

namespace eng {
class Animator;
}

namespace ink {

class AnimatorParameter {
public:
    explicit AnimatorParameter(std::string name) : Name(std::move(name)) {}
    virtual ~AnimatorParameter() = default;

    virtual void PushToAnimator(eng::Animator& animator) const = 0;

    std::string Name;  // the animator parameter's name
};

}  // namespace ink
