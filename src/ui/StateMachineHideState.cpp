#include "src/ui/StateMachineHideState.h"

namespace ink {

StateMachineHideState::StateMachineHideState() {
    HideCompleteEvent.Subscribe([] {});
}

// Events copy empty, so a copy holds its own do-nothing handler.
StateMachineHideState::StateMachineHideState(const StateMachineHideState& other)
    : eng::AnimatorStateBehaviour(other) {
    HideCompleteEvent.Subscribe([] {});
}

void StateMachineHideState::OnStateExit(eng::Animator&, const eng::AnimatorStateInfo&) {
    HideCompleteEvent.Invoke();
}

}  // namespace ink
