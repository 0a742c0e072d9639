#pragma once
// Makes a button buzz: each click asks the haptics plugin for an impact of impactFeedbackType.
#include "engine/platform/Haptics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace ink {

class HapticButton : public eng::Component {
public:
    ENG_COMPONENT(HapticButton)

    HapticButton() = default;
    HapticButton(const HapticButton& other)
        : eng::Component(other),
          impactFeedbackType(other.impactFeedbackType),
          hapticButton(other.hapticButton) {}

    eng::HapticImpact impactFeedbackType = eng::HapticImpact::Medium;
    eng::Ref<eng::Button> hapticButton;  // the button on this object when unset

    void Start() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::Button> listenedButton_;
    eng::ListenerId listener_ = 0;
};

}  // namespace ink
