#pragma once
// AnimatorStateBehaviour: code attached to an animator state, told when the animator enters, plays
// and leaves that state. A controller holds prototypes; every animator that plays the controller
// gets its own copies (made with Clone), so a behaviour's fields belong to one animator.
//
//   class Chime : public eng::AnimatorStateBehaviour {
//   public:
//       ENG_STATE_BEHAVIOUR(Chime)
//       void OnStateExit(eng::Animator&, const eng::AnimatorStateInfo&) override { ... }
//   };
//   controller.AddState("Hide", clip).AddBehaviour<Chime>();
//
// Callbacks may set parameters, play another state or deactivate the animator's object; the
// animator stops the step it was running when the state changes under it.
#include <memory>

#include "engine/anim/AnimatorStateInfo.h"

namespace eng {

class Animator;

class AnimatorStateBehaviour {
public:
    AnimatorStateBehaviour() = default;
    AnimatorStateBehaviour(const AnimatorStateBehaviour&) = default;
    AnimatorStateBehaviour& operator=(const AnimatorStateBehaviour&) = delete;
    virtual ~AnimatorStateBehaviour() = default;

    virtual std::unique_ptr<AnimatorStateBehaviour> Clone() const = 0;

    // The state became current (at the start of a transition into it).
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {}
    // Every animator step in which the state is current and no transition is in progress.
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {}
    // The animator left the state (at the end of a transition out of it, or on Play of another state).
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {}
};

}  // namespace eng

#define ENG_STATE_BEHAVIOUR(ClassName)                                      \
    std::unique_ptr<::eng::AnimatorStateBehaviour> Clone() const override { \
        return std::make_unique<ClassName>(*this);                          \
    }
