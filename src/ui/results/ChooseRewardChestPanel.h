#pragma once
// ChooseRewardChestPanel: a chest offered in the reward popup (a level-up chest). Its one claim opens
// the chest: the popup closes, and the chest shows one of its contents in the popup again, where that
// content is claimed like any other reward.
#include "src/ui/results/ChooseRewardPanelBase.h"

namespace ink {

class ChooseRewardChestPanel : public ChooseRewardPanelBase {
public:
    ENG_COMPONENT(ChooseRewardChestPanel)

    void ConfirmReward(bool isSpecial) override;
};

}  // namespace ink
