#include "src/fighters/DamagedCurrencyObstacle.h"

#include "src/game/GameResourcesManager.h"
#include "src/game/LevelManager.h"

namespace ink {

void DamagedCurrencyObstacle::Damage() {
    DamagedObstacle::Damage();
    // Until the currency fly animation exists the reward is credited at once,
    // where the first icon reaching the counter will credit it.
    GameResourcesManager::Instance()->CollectReward(&rewardInfo);
    LevelManager::Instance()->CollectCurrency(rewardInfo);
}

}  // namespace ink
