#pragma once
#include <string>

#include "engine/anim/AnimatorStateBehaviour.h"

namespace ink {

// Sends exitKey on the event bus (with no parameters) when the animator leaves its state.
class StateAnimatorListener : public eng::AnimatorStateBehaviour {
public:
    ENG_STATE_BEHAVIOUR(StateAnimatorListener)

    void OnStateExit(eng::Animator& animator, const eng::AnimatorStateInfo& state) override;

    std::string exitKey;
};

}  // namespace ink
