#pragma once
// TutorPopup: the explanation shown instead of the game canvas until the player's first win. Its
// close button fades in after a while, so that the text is read before it is dismissed; closing it
// shows the game canvas.
#include "engine/routines/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "src/ui/ScreenBase.h"
#include "engine/scene/Fresh.h"

namespace ink {

class TutorPopup : public ScreenBase {
public:
    ENG_COMPONENT(TutorPopup)

    TutorPopup() = default;

    eng::Ref<eng::CanvasGroup> claimButtonCanvasGroup;  // around the close button
    float showClaimButtonDelay = 0.0f;                  // seconds before the close button appears
    float showClaimButtonDuration = 0.0f;               // seconds of its fade-in
    eng::Ref<eng::Button> closeButton;

    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;
    void OnCloseButtonClicked();

private:
    void StopClaimButtonReveal();

    eng::Fresh<eng::RoutineHandle> revealDelay_{0};
    eng::Fresh<eng::Tween> revealTween_;
    eng::Fresh<eng::ListenerId> closeListener_{0};
};

}  // namespace ink
