/*
 * Shows the panel and runs a timed reveal of its second button. Awake forwards both buttons'
 * clicks to the panel's events, EnablePanel runs Reveal from its beginning, and DisablePanel stops
 * it, so two reveals never change the button at once.
 */
#include "src/chestroom/ChestRoomRewardedPanel.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace ink {

void ChestRoomRewardedPanel::Awake() {
    // The zero check keeps a repeated Awake from adding a second listener, which would raise the
    // event twice per tap.
    if (eng::Button* b = rewardedKeysButton.Get(); b && rewardedListener_ == 0)
        rewardedListener_ = b->AddClickListener([this] { RewardedKeysButtonDown.Invoke(); });
    if (eng::Button* b = noThanksButton.Get(); b && noThanksListener_ == 0)
        noThanksListener_ = b->AddClickListener([this] { NoThanksButtonDown.Invoke(); });
}

void ChestRoomRewardedPanel::EnablePanel() {
    gameObject().SetActive(true);
    if (eng::Button* b = noThanksButton.Get()) b->gameObject().SetActive(true);
    StopAllRoutines();
    StartRoutine(Reveal());
}

void ChestRoomRewardedPanel::DisablePanel() {
    StopAllRoutines();
    if (eng::Button* b = noThanksButton.Get()) b->gameObject().SetActive(false);
    gameObject().SetActive(false);
}

eng::Routine ChestRoomRewardedPanel::Reveal() {
    eng::CanvasGroup* group = noThanksButtonCanvasGroup.Get();
    if (group) group->SetAlpha(0.0f);
    if (eng::Button* b = noThanksButton.Get()) b->SetInteractable(false);
    co_await eng::WaitSeconds{beforeShowTime};
    if (eng::Button* b = noThanksButton.Get()) b->SetInteractable(true);
    float left = showTime;
    while (left > 0.0f) {
        co_await eng::WaitFrame{};
        left -= eng::Time::deltaTime();
        // With showTime 1 and 0.25 seconds left the alpha is 0.75; the clamp absorbs a last frame
        // that takes left below zero.
        if (eng::CanvasGroup* g = noThanksButtonCanvasGroup.Get())
            g->SetAlpha(showTime > 0.0f ? std::clamp(1.0f - left / showTime, 0.0f, 1.0f) : 1.0f);
    }
    if (eng::CanvasGroup* g = noThanksButtonCanvasGroup.Get()) g->SetAlpha(1.0f);
}

}  // namespace ink
