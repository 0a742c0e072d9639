#pragma once
// The chest room's reward pools, authored in Data/ChestRoomData:
//   {"baseRewards": ["Data/Rewards/Coins50", ...], "bestRewards": [...],
//    "secondBestRewards": ["Data/Rewards/Skin_king", ...], "closedElementSprite": "chest"}
// Every entry is a reward file; baseRewards and secondBestRewards need at least one (the draws pick
// from them), and an unknown field, a missing reward or an unknown sprite is refused with the file and
// the field named. Load it with RewardAssets::LoadTable, so that it holds the shared rewards.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "src/chestroom/ChestRoomRewardsReturnData.h"
#include "src/economy/Reward.h"

namespace ink {

class ChestRoomDataSO {
public:
    static constexpr const char* kAssetPath = "Data/ChestRoomData";

    std::vector<std::shared_ptr<Reward>> baseRewards;
    // Authored for the best-reward draw, but no entry of it is drawn: the best reward always comes
    // from secondBestRewards.
    std::vector<std::shared_ptr<Reward>> bestRewards;
    std::vector<std::shared_ptr<Reward>> secondBestRewards;
    std::string closedElementSprite = "chest";

    // The reward file each entry came from, in the pools' order (a saved visit names its rewards so).
    std::vector<std::string> rewardPaths;
    std::vector<const Reward*> pathRewards;

    // Three rewards for a stage; with getBest the first is the best reward, also returned apart.
    void GetRewards(ChestRoomRewardsReturnData& data, bool getBest) const;
    std::shared_ptr<Reward> GetBestReward() const;
    std::shared_ptr<Reward> GetBaseReward() const;

    eng::Sprite ClosedElementSprite() const;
    // The file of a pooled reward; empty for a reward of no pool.
    std::string PathOf(const Reward* reward) const;
};

void from_json(const nlohmann::json& j, ChestRoomDataSO& data);

}  // namespace ink
