#pragma once
// ChooseRewardPanelBase: the choice between the plain reward (defaultClaim) and a better one for a
// rewarded video (specialClaim, with its caption in specialText). Show(reward) offers both buttons;
// a claim grants through ConfirmReward and is reported by OnRewardClaimed(isSpecial).
//
//   panel->OnRewardClaimed.Subscribe([this](bool isSpecial) { ClosePopup(); });
//   panel->Show(reward);
//   ...
//   panel->Retract();  // when the host hides
//
// One claim per Show: once a claim is under way, further taps (the same frame included) are
// ignored. A video that is not watched lifts the blocker and leaves both buttons offered (the
// advertisement manager answers every ask, a silent network with false). A video answer that comes after
// Retract, or while the hosting screen is hidden, is dropped.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "src/core/Event.h"
#include "src/economy/Reward.h"
#include "src/ui/results/ChooseRewardSettings.h"
#include "src/ui/results/ClaimRewardButton.h"
#include "src/ui/results/RewardedVideoRequest.h"
#include "engine/scene/Fresh.h"

namespace ink {

class ChooseRewardPanelBase : public eng::Component {
public:
    ChooseRewardPanelBase() = default;

    Event<> OnDefaultClaimed;
    Event<> OnSpecialClaimed;
    Event<bool> OnRewardClaimed;  // isSpecial

    eng::Ref<ClaimRewardButton> specialClaim;  // the video offer; absent on a chest's panel
    eng::Ref<ClaimRewardButton> defaultClaim;  // may be absent (never both)
    std::shared_ptr<const ChooseRewardSettings> rewardSettings;
    eng::Ref<eng::Text> specialText;  // optional
    eng::Fresh<std::shared_ptr<Reward>> currentReward;

    virtual std::shared_ptr<const ChooseRewardSettings> CurrentRewardSettings() const {
        return rewardSettings;
    }
    virtual int RewardDefaultValue() const;
    virtual void Show(std::shared_ptr<Reward> reward);
    virtual void ConfirmReward(bool isSpecial) {}
    virtual void RewardClaimed(bool isSpecial);

    void SimulateDefaultClick();
    void SimulateSpecialClick();
    void SetSpecialText(const std::string& value);
    void UnSubscribeFromButtons(bool unsubscribeDefault);
    static void SetText(eng::Text* text, const std::string& value);
    void SpecialRewardClicked();
    void DefaultRewardClicked();

    // The host is hiding: the buttons are taken back and a pending video answer will be dropped.
    void Retract();
    // A claim was started since the last Show.
    bool IsClaiming() const { return claiming_; }
    bool IsWaitingForVideo() const { return video_.IsPending(); }

    void OnDestroy() override { video_.Cancel(); }

protected:
    // The hosting screen is shown (true when the panel is in no screen).
    bool HostShown() const;

private:
    eng::Fresh<bool> claiming_{false};
    eng::Fresh<RewardedVideoRequest> video_;
};

}  // namespace ink
