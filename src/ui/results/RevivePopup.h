#pragma once
// RevivePopup: offers the killed player a second life for a rewarded video. Shown as a screen with a
// RevivePopupShowInfo; while it shows the game runs at timeScale. A ring and the whole seconds left
// count timeToAutoHidePopup down in real time; the skip button fades in after
// delayToShowSkipButton real seconds. Exactly one answer goes to the callback per show: true after a
// watched video (the game canvas is shown first), false on skip or when the time runs out.
// While the video plays the countdown holds, so a video watched to the end is never wasted; a video
// that is not watched lets the countdown go on.
#include <memory>

#include "engine/render/Gradient.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/ui/ScreenBase.h"
#include "src/ui/results/RewardedVideoRequest.h"
#include "engine/scene/Fresh.h"

namespace ink {

class RevivePopup : public ScreenBase {
public:
    ENG_COMPONENT(RevivePopup)

    RevivePopup() = default;

    eng::Ref<eng::Button> claimButton;
    eng::Ref<eng::Button> skipButton;
    eng::Ref<eng::CanvasGroup> skipCanvasGroup;
    float timeToShowSkipButton = 0.3f;   // real seconds of the skip button's fade-in
    float delayToShowSkipButton = 1.5f;  // real seconds before it starts
    float timeToAutoHidePopup = 5.0f;    // real seconds the offer lasts
    eng::Ref<eng::Text> timerText;
    float timeScale = 0.1f;
    eng::Ref<eng::Image> progressImage;
    eng::Gradient progressColorGradient;

    eng::Fresh<eng::Tween> skipTweener;
    eng::Fresh<eng::Tween> autoHideTweener;

    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;

    void StartTweeners();
    void StopTweeners();
    void InvokeCallback(bool isSuccess);
    void OnClaimButtonClicked();
    void OnSkipButtonClicked();

    // The fraction of the offer's time still left (1 at the start).
    float RemainingFraction() const { return remaining_; }
    bool IsWaitingForVideo() const { return video_.IsPending(); }

private:
    void StartCountdown(float from);
    void ShowRemaining(float v);
    void RemoveListeners();

    eng::Fresh<float> remaining_{1.0f};
    eng::Fresh<bool> answered_{true};  // nothing to answer until shown
    eng::Fresh<bool> slowedTime_{false};
    eng::Fresh<eng::ListenerId> skipListener_{0};
    eng::Fresh<eng::ListenerId> claimListener_{0};
    eng::Fresh<RewardedVideoRequest> video_;
};

}  // namespace ink
