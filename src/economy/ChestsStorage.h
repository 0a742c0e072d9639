#pragma once
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "src/economy/ChestInfo.h"

namespace ink {

// The chests by type, authored in Data/ChestsStorage:
//   {"availableChests": [{"chestType": "Coins", "ChestReward": "Data/Rewards/CoinsChest",
//                         "ChestTemplate": "..."}]}
class ChestsStorage {
public:
    static constexpr const char* kAssetPath = "Data/ChestsStorage";

    std::vector<ChestInfo> availableChests;

    // The first entry of that type in list order; null when there is none.
    const ChestInfo* GetChestRewardInfo(ChestType type) const;
};

// Every ChestReward must name a chest reward asset that loads.
void from_json(const nlohmann::json& j, ChestsStorage& storage);
void from_json(const nlohmann::json& j, ChestInfo& info);

}  // namespace ink
