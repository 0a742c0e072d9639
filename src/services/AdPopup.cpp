/*
 * Runs an ad's countdown and reports how it ended. Play stores the callback, Update counts down
 * and reveals the close button at zero, and Hide answers true only if no time is left.
 */
#include "src/services/AdPopup.h"

#include <cmath>
#include <string>

#include "engine/time/Time.h"

namespace ink {

void AdPopup::Play(float seconds, std::function<void(bool)> finished) {
    finished_ = std::move(finished);
    secondsLeft_ = seconds;
    shownSeconds_ = -1;
    if (eng::Button* close = closeButton.Get()) close->gameObject().SetActive(seconds <= 0.0f);
    ShowCountdown();
}

void AdPopup::ShowCountdown() {
    // Rounding up makes 2.1 seconds read 3, and 0 appears only once the countdown is over.
    const int whole = static_cast<int>(std::ceil(secondsLeft_));
    if (whole == shownSeconds_) return;
    shownSeconds_ = whole;
    if (eng::Text* text = countdownText.Get()) {
        text->gameObject().SetActive(whole > 0);
        text->SetText(std::to_string(whole));
    }
}

void AdPopup::Update() {
    PopupBase::Update();
    if (!finished_ || secondsLeft_ <= 0.0f) return;
    // Real time: the ad runs on while the game's time is slowed.
    secondsLeft_ -= eng::Time::unscaledDeltaTime();
    if (secondsLeft_ <= 0.0f) {
        secondsLeft_ = 0.0f;
        if (eng::Button* close = closeButton.Get()) close->gameObject().SetActive(true);
    }
    ShowCountdown();
}

void AdPopup::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    PopupBase::Hide(std::move(data));
    if (!finished_) return;
    // The callback is moved out and the member cleared before the call, so a callback that starts
    // another ad does not have its new callback erased.
    auto finished = std::move(finished_);
    finished_ = nullptr;
    finished(secondsLeft_ <= 0.0f);
}

}  // namespace ink
