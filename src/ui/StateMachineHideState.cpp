/*
 * Passes an animator state's exit on to HideCompleteEvent, ignoring both arguments.
 */
#include "src/ui/StateMachineHideState.h"

namespace ink {

void StateMachineHideState::OnStateExit(eng::Animator&, const eng::AnimatorStateInfo&) {
    HideCompleteEvent.Invoke();
}

}  // namespace ink
