#pragma once
// The icons of the reward screens, authored in Data/RewardUiSettings by sprite name (eng::CodeSprites):
//   {"chestRewardIcon": "chest", "rewardUiInfos": [{"CurrencyType": "Coins", "CurrencySprite": "coin"}]}
// Every currency needs an entry and every name must be a known sprite; the file is refused otherwise.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "src/economy/CurrencyType.h"

namespace ink {

struct RewardUiInfo {
    ink::CurrencyType CurrencyType = ink::CurrencyType::Coins;
    std::string CurrencySprite;
};

class RewardUiSettings {
public:
    static constexpr const char* kAssetPath = "Data/RewardUiSettings";

    std::string chestRewardIcon;
    std::vector<RewardUiInfo> rewardUiInfos;

    eng::Sprite ChestRewardIcon() const;
    // The sprite of the first entry for that currency; none (logged) when there is no entry.
    eng::Sprite GetSprite(CurrencyType currencyType) const;
    // The sprite name of that entry; null when there is none.
    const std::string* SpriteName(CurrencyType currencyType) const;
};

void from_json(const nlohmann::json& j, RewardUiSettings& settings);
void from_json(const nlohmann::json& j, RewardUiInfo& info);

}  // namespace ink
