/*
 * Gets the icon and makes the grant through GameResourcesManager; the grant passed to
 * CollectReward is a local, gone once Collect returns.
 */
#include "src/economy/MoneyReward.h"

#include "src/game/GameResourcesManager.h"

namespace ink {

eng::Sprite MoneyReward::Icon() const {
    const auto& settings = GameResourcesManager::Instance()->RewardUiSettings();
    return settings ? settings->GetSprite(rewardInfo.CurrencyType) : eng::Sprite{};
}

void MoneyReward::Collect(int value) {
    const CurrencyRewardInfo grant(rewardInfo.CurrencyType, value);
    GameResourcesManager::Instance()->CollectReward(&grant);
}

}  // namespace ink
