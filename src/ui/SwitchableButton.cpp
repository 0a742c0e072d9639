/*
 * Flips an on/off state on each click and shows it by colour and text. Initialize fills in unset
 * references, subscribes and draws the first state; from then on a click runs SwitchButtonClicked,
 * which redraws and then calls the callback.
 */
#include "src/ui/SwitchableButton.h"

namespace ink {

SwitchableButton::SwitchableButton(const SwitchableButton&) = default;

// The button comes first, since the image is looked up on the button's object.
void SwitchableButton::ResolveDefaults() {
    if (!switchableButton) switchableButton = gameObject().GetComponent<eng::Button>();
    if (!targetGraphics && switchableButton)
        targetGraphics = switchableButton->gameObject().GetComponent<eng::Image>();
}

void SwitchableButton::Initialize(bool active, std::function<void(bool)> callback) {
    DeInitialize();
    ResolveDefaults();
    isActive = active;
    clickCallback = std::move(callback);
    if (switchableButton) listener_ = switchableButton->AddClickListener([this] { SwitchButtonClicked(); });
    ApplyActivity();
}

void SwitchableButton::DeInitialize() {
    if (listener_ != 0 && switchableButton) switchableButton->RemoveClickListener(listener_);
    listener_ = 0;
}

void SwitchableButton::ApplyActivity() {
    if (targetGraphics) targetGraphics->SetColor(isActive ? activeColor : disabledColor);
    if (stateText) stateText->SetText(isActive ? onText : offText);
}

// The callback runs last, so it already finds the new isActive and colour in place.
void SwitchableButton::SwitchButtonClicked() {
    isActive = !isActive;
    ApplyActivity();
    if (clickCallback) clickCallback(isActive);
}

}  // namespace ink
