#pragma once
// Makes a button tick: each click plays the sound manager's tick (which obeys the sound switch).
// Turning sound off with such a button stays silent whichever listener runs first: the switch
// refuses later one-shots and mutes the ones already sounding.
#include "src/fx/ButtonFeedback.h"

namespace ink {

class ButtonClickSound : public ButtonFeedback {
public:
    ENG_COMPONENT(ButtonClickSound)

    ButtonClickSound() = default;

    eng::Ref<eng::Button> clickButton;  // the button on this object when unset

    void Start() override;

protected:
    void OnButtonClicked() override;
};

}  // namespace ink
