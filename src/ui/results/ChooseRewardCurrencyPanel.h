#pragma once
// ChooseRewardCurrencyPanel: a choose-reward panel for a currency reward. A claim flies the coins
// (or gems) from the pressed button to the currency bar; the balance grows when the first icon
// lands and the claim is reported when the last one has landed. A claim of 0 grants nothing and is
// reported at once.
#include <memory>

#include "src/economy/MoneyReward.h"
#include "src/ui/results/ChooseRewardPanelBase.h"
#include "src/ui/results/RewardUIElement.h"
#include "engine/scene/Fresh.h"

namespace ink {

class ChooseRewardCurrencyPanel : public ChooseRewardPanelBase {
public:
    ENG_COMPONENT(ChooseRewardCurrencyPanel)

    ChooseRewardCurrencyPanel() = default;

    eng::Ref<RewardUIElement> rewardElement;   // optional
    eng::Fresh<std::shared_ptr<MoneyReward>> moneyReward;  // the shown reward, when it is a currency reward

    void Show(std::shared_ptr<Reward> reward) override;
    void ConfirmReward(bool isSpecial) override;
};

}  // namespace ink
