#pragma once
// The chest room's video offer: three more keys for a rewarded video, usable at once; the NO THANKS
// under it becomes tappable only after beforeShowTime and then fades in over showTime.
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "src/core/Event.h"

namespace ink {

class ChestRoomRewardedPanel : public eng::Component {
public:
    ENG_COMPONENT(ChestRoomRewardedPanel)

    ChestRoomRewardedPanel() = default;

    Event<> RewardedKeysButtonDown;
    Event<> NoThanksButtonDown;

    eng::Ref<eng::Button> rewardedKeysButton;
    eng::Ref<eng::Button> noThanksButton;
    eng::Ref<eng::CanvasGroup> noThanksButtonCanvasGroup;
    float beforeShowTime = 2.0f;  // seconds before NO THANKS can be tapped
    float showTime = 1.0f;        // seconds of its fade-in

    void EnablePanel();
    void DisablePanel();

    // Wires the buttons as soon as the tree exists, so a tap on the first frame counts.
    void Awake() override;

private:
    eng::Routine Reveal();

    eng::Fresh<eng::ListenerId> rewardedListener_{0};
    eng::Fresh<eng::ListenerId> noThanksListener_{0};
};

}  // namespace ink
