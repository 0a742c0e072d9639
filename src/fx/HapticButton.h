#pragma once
// Makes a button buzz: each click asks the haptics plugin for an impact of impactFeedbackType.
#include "engine/platform/Haptics.h"
#include "src/fx/ButtonFeedback.h"

namespace ink {

class HapticButton : public ButtonFeedback {
public:
    ENG_COMPONENT(HapticButton)

    HapticButton() = default;

    eng::HapticImpact impactFeedbackType = eng::HapticImpact::Medium;
    eng::Ref<eng::Button> hapticButton;  // the button on this object when unset

    void Start() override;

protected:
    void OnButtonClicked() override;
};

}  // namespace ink
