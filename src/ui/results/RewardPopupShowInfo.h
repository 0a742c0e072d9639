#pragma once
#include <memory>

#include "src/economy/Reward.h"
#include "src/ui/ScreenBaseShowInfo.h"
#include "src/ui/results/RewardPlaces.h"

namespace ink {

// What the reward popup shows: the reward and where it comes from.
class RewardPopupShowInfo : public ScreenBaseShowInfo {
public:
    RewardPopupShowInfo() = default;
    RewardPopupShowInfo(std::shared_ptr<ink::Reward> reward, RewardPlaces place)
        : Reward(std::move(reward)), Place(place) {}

    std::shared_ptr<ink::Reward> Reward;
    RewardPlaces Place = RewardPlaces::Reward;
};

}  // namespace ink
