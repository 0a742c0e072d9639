/*
 * Forwards a state's exit to the event bus, reading exitKey at that moment.
 */
#include "src/core/StateAnimatorListener.h"

#include "src/core/EventsManager.h"

namespace ink {

void StateAnimatorListener::OnStateExit(eng::Animator& animator, const eng::AnimatorStateInfo& state) {
    EventsManager::Instance().Send(exitKey, {});
}

}  // namespace ink
