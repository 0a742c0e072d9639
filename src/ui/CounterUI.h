#pragma once
// CounterUI: the pre-match countdown's words on the game canvas, in capitals like every header. A
// match of several rounds first names the round ("FINAL ROUND"); a match of one round, as every
// match is today, only says "FIGHT"; a bonus level only its own final word.
#include "engine/anim/Animator.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <string>

namespace ink {

class CounterUI : public eng::Component {
public:
    ENG_COMPONENT(CounterUI)

    CounterUI() = default;
    CounterUI(const CounterUI&);  // the compiler's, made where the referenced types are complete

    eng::Ref<eng::Text> counterText;
    eng::Ref<eng::Text> finalText;
    eng::Ref<eng::Animator> counterTextAnimator;
    eng::Ref<eng::Animator> finalTextAnimator;
    float delayBeforeSwitch = 1.0f;  // seconds each word before the last one stays
    float finalTime = 1.0f;          // seconds the last word stays
    int roundsInMatch = 1;           // a match is decided by one fall

    // amt is not read: the words depend on the level type only.
    void StartCounter(int amt);
    // One word in the final word's place for finalTime (the end of a bonus vault).
    void Announce(const std::string& word);

private:
    eng::Routine Counter();
    eng::Routine AnnounceRoutine(std::string word);
};

}  // namespace ink
