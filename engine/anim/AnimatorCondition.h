#pragma once
// A test on one animator parameter; a transition fires only when all of its conditions hold.
#include <string>

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

enum class AnimatorConditionMode {
    If,        // a trigger is set, or a bool is true
    IfNot,     // a bool is false
    Greater,   // int or float > threshold
    Less,      // int or float < threshold
    Equals,    // int == threshold
    NotEqual,  // int != threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

}  // namespace eng
