#pragma once
// AnimatorController: the authored definition an Animator plays — parameters, states and
// transitions. Build it once in code, then share it between animators:
//
//   auto c = std::make_shared<eng::AnimatorController>();
//   c->AddTrigger("Show").AddTrigger("Hide");
//   c->AddState("Hidden", hiddenClip);                   // the first state is the default one
//   c->AddState("Shown", showClip);
//   c->AddState("Hiding", hideClip).AddBehaviour<MyExitListener>();
//   c->AddTransition("Hidden", "Shown").When("Show");
//   c->AddTransition("Shown", "Hiding").When("Hide");
//   c->AddTransition("Hiding", "Hidden").ExitTime(1.0f);
//   animator->SetController(c);
//
// States and transitions are kept in deques, so the references returned here stay valid while more
// are added. Names are checked when an animator takes the controller: a transition or condition
// naming something unknown is logged and left out, the rest still plays. Do not change a controller
// after giving it to an animator.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorCondition.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"

namespace eng {

class AnimatorController {
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Trigger;
        float defaultValue = 0.0f;  // bools 0/1, ints exactly
    };

    // A second parameter of the same name is logged and ignored.
    AnimatorController& AddTrigger(std::string name);
    AnimatorController& AddBool(std::string name, bool value = false);
    AnimatorController& AddInt(std::string name, int value = 0);
    AnimatorController& AddFloat(std::string name, float value = 0.0f);

    // A second state of the same name is logged; the first one is returned.
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr);
    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to);
    // The state entered first; without a call, the first state added.
    AnimatorController& SetDefaultState(std::string name);

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorState>& states() const { return states_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
    const std::string& defaultState() const { return defaultState_; }

    int FindParameter(std::string_view name) const;  // -1 when unknown
    int FindState(std::string_view name) const;      // -1 when unknown

private:
    AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float value);

    std::vector<Parameter> parameters_;
    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;
    std::string defaultState_;
};

}  // namespace eng
