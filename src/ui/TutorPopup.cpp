/*
 * Shows the popup with its close button invisible and dead, then brings it in by a delay followed
 * by a fade. Show starts the delay, whose callback enables the button and starts the tween;
 * revealDelay_ and revealTween_ hold the running step so that StopClaimButtonReveal can cancel
 * either one. Hide undoes this and drops the click listener.
 */
#include "src/ui/TutorPopup.h"

#include "src/core/DelayManager.h"
#include "src/ui/GameCanvas.h"
#include "src/ui/ScreensManager.h"

namespace ink {

void TutorPopup::Show() {
    ScreenBase::Show();
    StopClaimButtonReveal();
    if (eng::CanvasGroup* group = claimButtonCanvasGroup.Get()) {
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
    }
    // The callback fires later, when the popup may be gone, so it goes through a Ref and checks it
    // instead of using this.
    eng::Ref<TutorPopup> self(this);
    revealDelay_ = DelayManager::Instance()->ExecuteInTime(showClaimButtonDelay, [self] {
        TutorPopup* popup = self.Get();
        if (!popup) return;
        popup->revealDelay_ = 0;
        eng::CanvasGroup* group = popup->claimButtonCanvasGroup.Get();
        if (!group) return;
        // Clicks work from the start of the fade, not from its end.
        group->SetInteractable(true);
        eng::Ref<eng::CanvasGroup> target(group);
        popup->revealTween_ = eng::Tween::To<float>([target] { return target ? target->alpha() : 1.0f; },
                                                    [target](float a) {
                                                        if (target) target->SetAlpha(a);
                                                    },
                                                    1.0f, popup->showClaimButtonDuration)
                                  .SetLink(*group);
    });
    if (eng::Button* button = closeButton.Get()) {
        // A second Show without a Hide would otherwise leave two listeners on the button.
        if (closeListener_ != 0) button->RemoveClickListener(closeListener_);
        closeListener_ = button->AddClickListener([this] { OnCloseButtonClicked(); });
    }
}

void TutorPopup::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    ScreenBase::Hide(std::move(data));
    // A reveal left pending would make the button live early at the next show.
    StopClaimButtonReveal();
    if (eng::Button* button = closeButton.Get()) button->RemoveClickListener(closeListener_);
    closeListener_ = 0;
}

void TutorPopup::OnCloseButtonClicked() {
    ScreensManager::Instance()->ShowScreen<GameCanvas>();
}

void TutorPopup::StopClaimButtonReveal() {
    if (revealDelay_ != 0)
        if (DelayManager* delays = DelayManager::InstanceIfCreated()) delays->StopExecuter(revealDelay_);
    revealDelay_ = 0;
    revealTween_.Kill();
    revealTween_ = eng::Tween{};
}

}  // namespace ink
