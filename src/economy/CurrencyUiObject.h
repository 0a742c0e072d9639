#pragma once
// One flying currency icon. It tracks the tweens that may be cut off (spring-out, turns, shrink) and
// reports its landing through CurrencyObjectDestroyed just before its object goes.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"
#include "engine/tween/Tween.h"
#include "src/core/Event.h"

namespace ink {

class CurrencyUiObject : public eng::Component {
public:
    ENG_COMPONENT(CurrencyUiObject)

    // Runtime state: a copy tracks no tweens of the original and has no listeners.
    eng::Fresh<std::vector<eng::Tween>> CurrentTweeners;
    Event<> CurrencyObjectDestroyed;

    // Kills every tracked tween still running (killed, not completed); the list is kept.
    void StopTweener();
    // Stops the tweens, buzzes and chimes once, raises CurrencyObjectDestroyed and destroys the icon. Only
    // the first call does anything, so a landing is never reported twice.
    void DestroyObject();

private:
    eng::Fresh<bool> destroying_{false};
};

}  // namespace ink
