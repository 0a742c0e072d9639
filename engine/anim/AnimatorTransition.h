#pragma once
// A way out of a state (or out of any state): conditions on parameters, an optional exit time and a
// duration. Authored with chained calls:
//
//   controller.AddTransition("Shown", "Hiding").When("Hide");               // a trigger
//   controller.AddTransition("Hiding", "Hidden").ExitTime(1.0f);             // when the clip has played
//   controller.AddTransition("Idle", "Run").WhenGreater("Speed", 0.1f).Duration(0.25f);
//
// With an exit time the transition also waits until the source state's normalised time reaches it.
// A transition with neither conditions nor an exit time would fire every step; it is rejected.
// The triggers a transition tests are consumed when it fires.
#include <string>
#include <vector>

#include "engine/anim/AnimatorCondition.h"

namespace eng {

class AnimatorTransition {
public:
    std::string from;  // empty for a transition from any state
    std::string to;
    bool fromAnyState = false;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;             // normalised time of the source state
    float duration = 0.0f;             // seconds of blending into the destination; 0 switches at once
    bool canTransitionToSelf = false;  // any-state transitions only

    AnimatorTransition& When(std::string triggerOrBool) {
        return Add(AnimatorConditionMode::If, std::move(triggerOrBool), 0.0f);
    }
    AnimatorTransition& WhenNot(std::string boolName) {
        return Add(AnimatorConditionMode::IfNot, std::move(boolName), 0.0f);
    }
    AnimatorTransition& WhenGreater(std::string parameter, float threshold) {
        return Add(AnimatorConditionMode::Greater, std::move(parameter), threshold);
    }
    AnimatorTransition& WhenLess(std::string parameter, float threshold) {
        return Add(AnimatorConditionMode::Less, std::move(parameter), threshold);
    }
    AnimatorTransition& WhenEquals(std::string intName, int value) {
        return Add(AnimatorConditionMode::Equals, std::move(intName), static_cast<float>(value));
    }
    AnimatorTransition& WhenNotEqual(std::string intName, int value) {
        return Add(AnimatorConditionMode::NotEqual, std::move(intName), static_cast<float>(value));
    }
    AnimatorTransition& ExitTime(float normalizedTime) {
        hasExitTime = true;
        exitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& Duration(float seconds) {
        duration = seconds;
        return *this;
    }
    AnimatorTransition& ToSelf(bool allowed = true) {
        canTransitionToSelf = allowed;
        return *this;
    }

private:
    AnimatorTransition& Add(AnimatorConditionMode mode, std::string parameter, float threshold) {
        conditions.push_back({mode, std::move(parameter), threshold});
        return *this;
    }
};

}  // namespace eng
