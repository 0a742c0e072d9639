#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "src/economy/Reward.h"

namespace ink {

// A player level (the wins count) and what reaching it pays.
struct LevelRewardInfo {
    int Level = 0;
    std::shared_ptr<Reward> LevelReward;
};

// The level-up rewards, authored in Data/LevelRewardSettings:
//   {"levelRewardInfos": [{"Level": 3, "LevelReward": "Data/Rewards/Coins100"}]}
class LevelRewardSettings {
public:
    static constexpr const char* kAssetPath = "Data/LevelRewardSettings";

    std::vector<LevelRewardInfo> levelRewardInfos;

    // The reward of the first entry for level in list order; null for a level without one.
    std::shared_ptr<Reward> GetRewardForLevel(int level) const;
};

void from_json(const nlohmann::json& j, LevelRewardSettings& settings);
void from_json(const nlohmann::json& j, LevelRewardInfo& info);

}  // namespace ink
