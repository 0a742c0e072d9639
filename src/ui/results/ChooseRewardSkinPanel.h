#pragma once
// ChooseRewardSkinPanel: a choose-reward panel for a progress skin. While the skin is filling, the
// plain claim keeps the free share (rewardPercentValue, added by the reward popup) and the video
// claim adds the special share; once the skin is full, the video claim unlocks it and the plain
// claim gives it up (its progress goes back to 0).
#include <memory>

#include "src/ui/results/ChooseRewardPanelBase.h"
#include "engine/scene/Fresh.h"

namespace ink {

class ChooseRewardSkinPanel : public ChooseRewardPanelBase {
public:
    ENG_COMPONENT(ChooseRewardSkinPanel)

    ChooseRewardSkinPanel() = default;

    std::shared_ptr<const ChooseRewardSettings> fullCompleteRewardSettings;
    int rewardPercentValue = 20;  // the free share of progress, percent
    eng::Fresh<bool> isSkinFullyCompleted{false};

    std::shared_ptr<const ChooseRewardSettings> CurrentRewardSettings() const override;
    int RewardDefaultValue() const override { return rewardPercentValue; }
    void Show(std::shared_ptr<Reward> reward) override;
    void ConfirmReward(bool isSpecial) override;
};

}  // namespace ink
