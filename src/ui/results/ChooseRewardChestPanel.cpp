#include "src/ui/results/ChooseRewardChestPanel.h"

#include "src/core/DelayManager.h"

namespace ink {

void ChooseRewardChestPanel::ConfirmReward(bool isSpecial) {
    std::shared_ptr<Reward> chest = currentReward;
    UnSubscribeFromButtons(true);
    // The host closes on the claim first; the content opens it again a frame later.
    RewardClaimed(isSpecial);
    if (chest)
        DelayManager::Instance()->ExecuteInOneFrame([chest] { chest->Collect(); });
}

}  // namespace ink
