#include "src/ui/results/ChooseRewardSkinPanel.h"

namespace ink {

std::shared_ptr<const ChooseRewardSettings> ChooseRewardSkinPanel::CurrentRewardSettings() const {
    return isSkinFullyCompleted ? fullCompleteRewardSettings : rewardSettings;
}

void ChooseRewardSkinPanel::Show(std::shared_ptr<Reward> reward) {
    // Known before the base shows the caption, so the caption matches the skin's state.
    isSkinFullyCompleted = reward && reward->Amount() >= 100;
    ChooseRewardPanelBase::Show(std::move(reward));
    if (auto settings = CurrentRewardSettings()) SetText(specialText.Get(), settings->GetSpecialText());
}

void ChooseRewardSkinPanel::ConfirmReward(bool isSpecial) {
    if (Reward* reward = currentReward.get()) {
        if (isSkinFullyCompleted) {
            if (isSpecial) {
                reward->Collect();  // the skin is unlocked
            } else {
                reward->Collect(-reward->Amount());  // given up: back to 0
            }
        } else if (isSpecial) {
            auto settings = CurrentRewardSettings();
            reward->Collect(settings ? settings->GetSpecialRewardValue(rewardPercentValue) : 0);
        } else {
            reward->Collect(0);  // the free share was added when the popup opened
        }
    }
    UnSubscribeFromButtons(true);
    RewardClaimed(isSpecial);
}

}  // namespace ink
