#pragma once
#include "src/economy/CurrencyRewardInfo.h"
#include "src/economy/Reward.h"

namespace ink {

// An amount of one currency, granted through GameResourcesManager (and so ShopManager).
class MoneyReward : public Reward {
public:
    CurrencyRewardInfo rewardInfo;

    MoneyReward() = default;
    explicit MoneyReward(CurrencyRewardInfo info) : rewardInfo(info) {}

    RewardType GetRewardType() const override { return RewardType::Currency; }
    int Amount() const override { return rewardInfo.CurrencyValue; }
    void SetAmount(int amount) override { rewardInfo.CurrencyValue = amount; }
    // The currency's icon from the RewardUiSettings of GameResourcesManager.
    eng::Sprite Icon() const override;
    std::string Text() const override { return GetText(rewardInfo.CurrencyValue); }
    // Grants a fresh description of value; the authored rewardInfo is never handed out.
    void Collect(int value) override;
    void Collect() override { Collect(Amount()); }
    // Plain decimal digits, no separators.
    std::string GetText(int amount) const override { return std::to_string(amount); }
    std::string InfoText() const override { return std::to_string(Amount()); }
};

}  // namespace ink
