/*
 * Shows the passive income and forwards taps on its two collect buttons. SetPopUp writes the
 * amount and restarts a timed reveal, while Show and Hide attach and detach the click listeners.
 */
#include "src/idle/IdlePopUp.h"

#include <algorithm>
#include <string>

#include "engine/time/Time.h"

namespace ink {

void IdlePopUp::SetPopUp(int income) {
    if (eng::Text* text = incomeText.Get()) text->SetText("+ " + std::to_string(income));
    // Stops a reveal still running, so that two routines do not both drive the alpha and the
    // button.
    if (reveal_ != 0) StopRoutine(reveal_);
    reveal_ = StartRoutine(Reveal());
}

eng::Routine IdlePopUp::Reveal() {
    if (eng::CanvasGroup* group = noThanksButtonCanvasGroup.Get()) group->SetAlpha(0.0f);
    if (eng::Button* button = collectButton.Get()) button->SetInteractable(false);
    co_await eng::WaitSeconds{beforeShowTime};
    if (eng::Button* button = collectButton.Get()) button->SetInteractable(true);
    float left = showTime;
    while (left > 0.0f) {
        left -= eng::Time::deltaTime();
        // With showTime 2 and 0.5 seconds left, alpha is 0.75. The clamp absorbs a last frame that
        // takes left below 0.
        const float alpha = showTime > 0.0f ? std::clamp(1.0f - left / showTime, 0.0f, 1.0f) : 1.0f;
        if (eng::CanvasGroup* group = noThanksButtonCanvasGroup.Get()) group->SetAlpha(alpha);
        if (left > 0.0f) co_await eng::WaitFrame{};
    }
    // Marks the reveal as finished, so the next SetPopUp does not stop a routine that has ended.
    reveal_ = 0;
}

void IdlePopUp::Show() {
    PopupBase::Show();
    RemoveListeners();  // a second show without a hide must not pay twice for one tap
    if (eng::Button* b = collectButton.Get())
        collectListener_ = b->AddClickListener([this] { OnCollectDefaultClicked(); });
    if (eng::Button* b = collectIncreaseButton.Get())
        increaseListener_ = b->AddClickListener([this] { OnCollectSpecialClicked(); });
}

void IdlePopUp::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    PopupBase::Hide(std::move(data));
    RemoveListeners();
}

void IdlePopUp::RemoveListeners() {
    if (eng::Button* b = collectButton.Get(); b && collectListener_) b->RemoveClickListener(collectListener_);
    if (eng::Button* b = collectIncreaseButton.Get(); b && increaseListener_)
        b->RemoveClickListener(increaseListener_);
    // 0 means no listener, which makes a repeated call harmless.
    collectListener_ = increaseListener_ = 0;
}

}  // namespace ink
