#pragma once
#include <nlohmann/json_fwd.hpp>

#include "src/economy/CurrencyType.h"
#include "src/economy/RewardInfoBase.h"

namespace ink {

// An amount of one currency: positive grants, negative spends.
class CurrencyRewardInfo : public RewardInfoBase {
public:
    ink::CurrencyType CurrencyType = ink::CurrencyType::Coins;
    int CurrencyValue = 0;

    CurrencyRewardInfo() = default;
    CurrencyRewardInfo(ink::CurrencyType currencyType, int value)
        : CurrencyType(currencyType), CurrencyValue(value) {}

    RewardType Type() const override { return RewardType::Currency; }
};

// {"CurrencyType": "Coins", "CurrencyValue": 100}; both required.
void from_json(const nlohmann::json& j, CurrencyRewardInfo& info);

}  // namespace ink
