#pragma once
// The daily reward sequence (Data/DailyRewardData), one reward per day in order:
//   {"isTest": false, "rewards": ["Data/Rewards/Coins100", "Data/Rewards/Gems5", ...]}
// isTest lets a reward be claimed more than once a day (for trying the sequence out).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "src/economy/Reward.h"
#include "src/ui/ScreenBaseShowInfo.h"

namespace ink {

class DailyRewardDataSO {
public:
    static constexpr const char* kAssetPath = "Data/DailyRewardData";

    bool isTest = false;
    std::vector<std::shared_ptr<Reward>> rewards;
};

// What the screen shows: the sequence and the index of the reward to receive next.
struct DailyRewardData {
    DailyRewardData() = default;
    DailyRewardData(std::vector<std::shared_ptr<Reward>> rewards, int currentIndex)
        : rewards(std::move(rewards)), currentIndex(currentIndex) {}
    std::vector<std::shared_ptr<Reward>> rewards;
    int currentIndex = 0;
};

class DailyRewardScreenInfo : public ScreenBaseShowInfo {
public:
    DailyRewardData dailyRewardData;
};

void from_json(const nlohmann::json& j, DailyRewardDataSO& data);

}  // namespace ink
