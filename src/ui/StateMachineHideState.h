#pragma once
#include "engine/anim/AnimatorStateBehaviour.h"
#include "src/core/Event.h"

namespace ink {

// Raises HideCompleteEvent when the animator leaves the state that carries it; for authored
// controllers that want to hear the end of a hide.
class StateMachineHideState : public eng::AnimatorStateBehaviour {
public:
    ENG_STATE_BEHAVIOUR(StateMachineHideState)

    void OnStateExit(eng::Animator& animator, const eng::AnimatorStateInfo& state) override;

    Event<> HideCompleteEvent;  // a copy starts with no listeners
};

}  // namespace ink
