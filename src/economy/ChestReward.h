#pragma once
#include <memory>
#include <vector>

#include "src/economy/ChestType.h"
#include "src/economy/Reward.h"

namespace ink {

// A chest: collecting it opens the reward popup with one of its contents, drawn at random; the popup
// then shows and grants that content like any other reward.
class ChestReward : public Reward {
public:
    std::vector<std::shared_ptr<Reward>> rewardsList;  // never empty once loaded (RewardAssets refuses it)
    ink::ChestType ChestType = ink::ChestType::Default;
    int amount = 0;

    // One content drawn uniformly with eng::Random on every call; two calls may differ. Null only
    // for a chest built empty in code.
    std::shared_ptr<Reward> reward() const;

    RewardType GetRewardType() const override { return RewardType::Chest; }
    int Amount() const override { return amount; }
    void SetAmount(int value) override { amount = value; }
    eng::Sprite Icon() const override;
    std::string Text() const override { return "CHEST"; }
    // A chest grants nothing by an amount.
    void Collect(int) override {}
    // Shows "RewardPopUp" with one drawn content (Place Reward, no show animation).
    void Collect() override;
    std::string GetText(int) const override { return Text(); }
    std::string InfoText() const override;
};

}  // namespace ink
