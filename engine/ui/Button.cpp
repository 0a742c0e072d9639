/*
 * Turns pointer events into clicks and into a pressed look made of a tint and a scale. The
 * handlers record the press, and Update works out the look again each frame and eases the scale
 * back to 1 after release. Pointer clicks and calls from code share the checks in Click.
 */
#include "engine/ui/Button.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParts.h"

namespace eng {

Graphic* Button::targetGraphic() const {
    // A graphic set explicitly wins over the first one on the object; callers must handle null.
    if (Graphic* g = targetGraphic_.Get()) return g;
    const UiParts parts = UiParts::Of(gameObject());
    return parts.graphicCount > 0 ? parts.graphics[0] : nullptr;
}

void Button::SetInteractable(bool v) {
    interactable_ = v;
    // Forgetting the press keeps the button from looking pressed if it is enabled again while
    // still held.
    if (!v) pressed_ = false;
    ApplyTint(false);
}

bool Button::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Button::Click() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    visualScale_ = pressedScale;
    releaseT_ = 0.0f;
    ApplyTint(true);
}

void Button::OnPointerUp(PointerEventData&) {
    // The scale is left for Update to ease back.
    pressed_ = false;
    ApplyTint(false);
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

void Button::ApplyTint(bool lookPressed) {
    if (Graphic* g = targetGraphic())
        g->SetTint(!IsInteractable() ? disabledTint : lookPressed ? pressedTint : normalTint);
}

void Button::Update() {
    if (pressed_ && !Input::GetPointer()) pressed_ = false;  // the up went elsewhere
    // Leaving the rectangle ends the look but not the press, so sliding back in shows it pressed
    // again.
    const bool look =
        pressed_ && IsInteractable() && rectTransform().ContainsScreenPoint(Input::pointerPosition());
    if (look) {
        visualScale_ = pressedScale;
        releaseT_ = 0.0f;
    } else if (visualScale_ != 1.0f) {
        // Unscaled time lets the release play while the game is paused. With releaseSeconds at
        // 0.2, a frame of 0.05 s adds 0.25; zero or less finishes at once.
        releaseT_ += releaseSeconds > 0.0f ? Time::unscaledDeltaTime() / releaseSeconds : 1.0f;
        // OutBack overshoots: from a pressedScale of 0.9 the scale peaks near 1.01 before
        // settling.
        visualScale_ = releaseT_ >= 1.0f
                           ? 1.0f
                           : pressedScale + (1.0f - pressedScale) * EaseValue(Ease::OutBack, releaseT_);
    }
    // Repeated every frame so that a change in a CanvasGroup shows without a pointer event.
    ApplyTint(look);
}

// Resets the look at once instead of leaving a half-played release.
void Button::OnDisable() {
    pressed_ = false;
    visualScale_ = 1.0f;
    releaseT_ = 1.0f;
    if (Graphic* g = targetGraphic()) g->SetTint(interactable_ ? normalTint : disabledTint);
}

}  // namespace eng
