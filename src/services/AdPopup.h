#pragma once
// The local ad network's full-screen ad: drawn above every other screen and swallowing taps below it,
// with a countdown and a close button that appears when the countdown ends. A rewarded video pays only
// when watched to the end; any hide answers the ad once.
#include <functional>
#include <memory>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ui/PopupBase.h"
#include "engine/scene/Fresh.h"

namespace ink {

class AdPopup : public PopupBase {
public:
    ENG_COMPONENT(AdPopup)
    static constexpr int kSortingOrder = 1000;  // above every screen and popup

    AdPopup() = default;

    // Public so that self-play can press it.
    eng::Ref<eng::Button> closeButton;
    eng::Ref<eng::Text> countdownText;

    // Starts an ad of `seconds` before the close button shows; `finished` gets true when closed after
    // the countdown (a rewarded video watched to its end), false when hidden before.
    void Play(float seconds, std::function<void(bool)> finished);
    bool IsPlaying() const { return static_cast<bool>(finished_); }
    float SecondsLeft() const { return secondsLeft_; }

    void Update() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;

private:
    void ShowCountdown();

    std::function<void(bool)> finished_;
    eng::Fresh<float> secondsLeft_{0.0f};
    eng::Fresh<int> shownSeconds_{-1};
};

}  // namespace ink
