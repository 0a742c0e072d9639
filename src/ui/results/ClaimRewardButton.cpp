/*
 * Offers a claim button by adding a click listener at once and fading its canvas group in later.
 * Show sets the alpha to 0, then a delayed routine starts the tween to 1. StopAll cancels
 * whichever of the two is under way, and Show, Hide and OnDestroy all go through it. The listener
 * ids are kept so that Hide can remove them again.
 */
#include "src/ui/results/ClaimRewardButton.h"

#include "engine/scene/GameObject.h"
#include "src/core/DelayManager.h"

namespace ink {

eng::Button* ClaimRewardButton::ClaimButton() const {
    if (eng::Button* button = claimButton.Get()) return button;
    return GetComponent<eng::Button>();
}

eng::CanvasGroup* ClaimRewardButton::Group() const {
    if (eng::CanvasGroup* group = canvasGroup.Get()) return group;
    return GetComponent<eng::CanvasGroup>();
}

eng::Transform& ClaimRewardButton::CurrencyPoint() const {
    if (eng::GameObject* point = currencySpawnPoint.Get()) return point->transform();
    return const_cast<ClaimRewardButton*>(this)->transform();
}

void ClaimRewardButton::Show(std::function<void()> clickCallback) {
    // A fade left from an earlier Show would otherwise keep raising the alpha that is set to 0
    // next.
    StopAll();
    eng::CanvasGroup* group = Group();
    if (group) group->SetAlpha(0.0f);
    // Only a non-zero id is stored, so IsOffered stays false when no listener was added.
    if (eng::Button* button = ClaimButton())
        if (eng::ListenerId id = button->AddClickListener(std::move(clickCallback)))
            clickCallbacks.push_back(id);
    // Without a canvas group there is nothing to fade, and the button is usable as it is.
    if (!group) return;
    eng::Ref<ClaimRewardButton> self(this);
    delayRoutine = DelayManager::Instance()->ExecuteInTime(delayToShowButton, [self] {
        ClaimRewardButton* claim = self.Get();
        if (!claim) return;
        // The routine has run, so its handle is cleared and StopAll will not try to stop it later.
        claim->delayRoutine = 0;
        eng::Ref<eng::CanvasGroup> fading(claim->Group());
        if (!fading) return;
        claim->activeTweener = eng::Tween::To<float>([fading] { return fading ? fading->alpha() : 1.0f; },
                                                     [fading](float a) {
                                                         if (fading) fading->SetAlpha(a);
                                                     },
                                                     1.0f, claim->buttonShowDuration)
                                   .SetEase(eng::Tween::kDefaultEase)
                                   .SetLink(*claim);
    });
}

void ClaimRewardButton::Hide() {
    StopAll();
    // Removal is by id, so listeners that others put on the same button stay.
    if (eng::Button* button = ClaimButton())
        for (eng::ListenerId id : clickCallbacks) button->RemoveClickListener(id);
    clickCallbacks.clear();
}

void ClaimRewardButton::SimulateClick() {
    if (eng::Button* button = ClaimButton()) button->onClick.Invoke();
}

void ClaimRewardButton::StopAll() {
    activeTweener.Kill(false);
    activeTweener = eng::Tween{};
    if (delayRoutine != 0) {
        // InstanceIfCreated avoids creating a manager just to stop something, which matters when
        // this runs from OnDestroy during shutdown.
        if (auto* delays = DelayManager::InstanceIfCreated()) delays->StopExecuter(delayRoutine);
        delayRoutine = 0;
    }
}

void ClaimRewardButton::OnDestroy() {
    StopAll();
}

}  // namespace ink
