#pragma once
// CounterUI: the pre-match countdown's words on the game canvas. A default level shows
// "Final Round" and then "Fight"; a bonus level only its own final word.
#include "engine/anim/Animator.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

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

    // amt is not read: the words depend on the level type only.
    void StartCounter(int amt);

private:
    eng::Routine Counter();
};

}  // namespace ink
