/*
 * Runs the revive offer from its show to its single answer. Show slows the game, starts the skip
 * button's delayed fade and the countdown, and hooks up both buttons. Skip, the end of the
 * countdown and a watched video all meet in InvokeCallback, where answered_ lets the first one
 * through. That call hides the popup, which gives the game its normal speed back, before the
 * callback runs. The tweens use unscaled time, since the popup itself slows the scaled clock.
 */
#include "src/ui/results/RevivePopup.h"

#include <cmath>
#include <string>

#include "src/core/TimeManager.h"
#include "src/ui/GameCanvas.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/results/RevivePopupShowInfo.h"

namespace ink {

void RevivePopup::Show() {
    ScreenBase::Show();
    answered_ = false;
    slowedTime_ = true;
    TimeManager::SetTimeScale(timeScale);
    // A repeated show starts from clean handles, so no fade or countdown of an earlier show runs
    // beside the new ones.
    StopTweeners();
    StartTweeners();
}

void RevivePopup::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    ScreenBase::Hide(std::move(data));
    StopTweeners();
    video_.Cancel();
    // With the offer marked as answered, a late tap, tween end or video answer finds nothing to do
    // after the hide.
    answered_ = true;
    // Only the slow motion this popup set is undone (its first hide comes when it is created).
    if (slowedTime_) TimeManager::SetTimeScale(1.0f);
    slowedTime_ = false;
    RemoveListeners();
}

void RevivePopup::StopTweeners() {
    skipTweener.Kill(false);
    skipTweener = eng::Tween{};
    autoHideTweener.Kill(false);
    autoHideTweener = eng::Tween{};
}

void RevivePopup::StartTweeners() {
    if (eng::CanvasGroup* group = skipCanvasGroup.Get()) {
        // The button is both invisible and dead during the delay, so a tap cannot hit a skip
        // button the player does not see.
        group->SetInteractable(false);
        group->SetAlpha(0.0f);
    }
    eng::Ref<RevivePopup> self(this);
    // This tween changes nothing and only serves as a timer. With the default timings the button
    // takes taps from 1.5 seconds on and is fully visible at 1.8.
    skipTweener = eng::Tween::Value(0.0f, 1.0f, delayToShowSkipButton, [](float) {})
                      .SetUnscaled()
                      .SetLink(*this)
                      .OnComplete([self] {
                          RevivePopup* popup = self.Get();
                          eng::CanvasGroup* group = popup ? popup->skipCanvasGroup.Get() : nullptr;
                          if (!group) return;
                          group->SetInteractable(true);
                          eng::Ref<eng::CanvasGroup> fading(group);
                          popup->skipTweener = eng::Tween::Value(0.0f, 1.0f, popup->timeToShowSkipButton,
                                                                 [fading](float a) {
                                                                     if (fading) fading->SetAlpha(a);
                                                                 })
                                                   .SetEase(eng::Tween::kDefaultEase)
                                                   .SetUnscaled()
                                                   .SetLink(*popup);
                      });
    StartCountdown(1.0f);
    // Dropping the old listeners first keeps a second show without a hide between from answering
    // one tap twice.
    RemoveListeners();
    if (eng::Button* skip = skipButton.Get())
        skipListener_ = skip->AddClickListener([this] { OnSkipButtonClicked(); });
    if (eng::Button* claim = claimButton.Get())
        claimListener_ = claim->AddClickListener([this] { OnClaimButtonClicked(); });
}

// Runs the countdown from a fraction of the offer's time. The duration shrinks by the same
// fraction, so the pace stays even after a pause: with 5 seconds in all, resuming from 0.4 lasts 2
// seconds. On the scaled clock at 0.1 the full 5 seconds would take 50.
void RevivePopup::StartCountdown(float from) {
    autoHideTweener.Kill(false);
    ShowRemaining(from);
    eng::Ref<RevivePopup> self(this);
    autoHideTweener = eng::Tween::Value(from, 0.0f, timeToAutoHidePopup * from,
                                        [self](float v) {
                                            if (RevivePopup* popup = self.Get()) popup->ShowRemaining(v);
                                        })
                          .SetEase(eng::Ease::Linear)
                          .SetUnscaled()
                          .SetLink(*this)
                          .OnComplete([self] {
                              if (RevivePopup* popup = self.Get()) popup->InvokeCallback(false);
                          });
}

void RevivePopup::ShowRemaining(float v) {
    remaining_ = v;
    // Rounding up shows a started second as whole, and 0 only at the end. The small subtraction
    // absorbs float error: a product a hair above 3 still reads 3 instead of 4.
    if (eng::Text* text = timerText.Get())
        text->SetText(std::to_string(static_cast<int>(std::ceil(timeToAutoHidePopup * v - 1e-4f))));
    if (eng::Image* ring = progressImage.Get()) {
        ring->SetFillAmount(v);
        ring->SetColor(progressColorGradient.Evaluate(v));
    }
}

void RevivePopup::OnSkipButtonClicked() {
    InvokeCallback(false);
}

void RevivePopup::OnClaimButtonClicked() {
    // A second tap while the video is on its way asks for nothing more.
    if (answered_ || video_.IsPending()) return;
    ScreensManager::Instance()->BlockUi();
    // The offer's time holds while the video plays.
    const float left = remaining_;
    autoHideTweener.Kill(false);
    autoHideTweener = eng::Tween{};
    video_.Start(*this, [this, left](bool watched) {
        // Lifted before the answered_ check, so the block set by the tap also goes when the answer
        // no longer counts.
        ScreensManager::Instance()->UnBlockUi();
        if (answered_) return;
        if (watched) {
            InvokeCallback(true);
        } else {
            StartCountdown(left);
        }
    });
}

void RevivePopup::InvokeCallback(bool isSuccess) {
    // Skip, the end of the time and the video's answer can meet in one frame: one answer only.
    if (answered_) return;
    // Set before the hide and the callback, so anything they trigger that leads back here returns
    // at once.
    answered_ = true;
    StopTweeners();
    video_.Cancel();
    // Taken before the hide, which may hand the screen to its next show.
    auto info = ShowDataAs<RevivePopupShowInfo>();
    auto hideInfo = std::make_shared<ScreenBaseHideInfo>();
    hideInfo->ShouldHideWithAnimation = false;
    ScreensManager* screens = ScreensManager::Instance();
    screens->HideScreen<RevivePopup>(hideInfo);
    if (isSuccess) screens->ShowScreen<GameCanvas>(nullptr);
    if (info && info->Callback) info->Callback(isSuccess);
}

void RevivePopup::RemoveListeners() {
    if (eng::Button* skip = skipButton.Get(); skip && skipListener_) skip->RemoveClickListener(skipListener_);
    if (eng::Button* claim = claimButton.Get(); claim && claimListener_)
        claim->RemoveClickListener(claimListener_);
    // Zero marks a listener as not attached, which makes a repeated call harmless.
    skipListener_ = claimListener_ = 0;
}

}  // namespace ink
