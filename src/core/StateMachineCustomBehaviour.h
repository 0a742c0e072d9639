#pragma once
#include "engine/anim/AnimatorStateBehaviour.h"
#include "src/core/Event.h"

namespace ink {

// Reports through OnStateExitEvent when the animator leaves the state that carries it (screens wait
// for this to finish an animated hide).
class StateMachineCustomBehaviour : public eng::AnimatorStateBehaviour {
public:
    ENG_STATE_BEHAVIOUR(StateMachineCustomBehaviour)

    void OnStateExit(eng::Animator& animator, const eng::AnimatorStateInfo& state) override {
        OnStateExitEvent.Invoke();
    }

    Event<> OnStateExitEvent;
};

}  // namespace ink
