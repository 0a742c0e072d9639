#pragma once
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "src/economy/CurrencyRewardInfo.h"
#include "src/economy/RewardInfoBase.h"

namespace ink {

// Several currency amounts granted together, in order.
class ChestRewardInfo : public RewardInfoBase {
public:
    std::vector<CurrencyRewardInfo> CurrencyRewardInfos;

    ChestRewardInfo() = default;
    explicit ChestRewardInfo(std::vector<CurrencyRewardInfo> infos) : CurrencyRewardInfos(std::move(infos)) {}

    RewardType Type() const override { return RewardType::Chest; }
};

// {"CurrencyRewardInfos": [{"CurrencyType": "Coins", "CurrencyValue": 100}, ...]}.
void from_json(const nlohmann::json& j, ChestRewardInfo& info);

}  // namespace ink
