#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "src/economy/Reward.h"

namespace ink {

// The three rewards of one stage, and the best reward among them (none outside the last stage).
struct ChestRoomRewardsReturnData {
    ChestRoomRewardsReturnData() = default;
    ChestRoomRewardsReturnData(std::vector<std::shared_ptr<Reward>> rewards,
                               std::shared_ptr<Reward> bestReward)
        : rewards(std::move(rewards)), bestReward(std::move(bestReward)) {}

    std::vector<std::shared_ptr<Reward>> rewards;
    std::shared_ptr<Reward> bestReward;
};

}  // namespace ink
