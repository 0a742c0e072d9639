#include "src/ui/results/ResultReward.h"

#include <algorithm>

#include "src/economy/CoinLedger.h"
#include "src/game/StatisticsManager.h"

namespace ink {

void ResultReward::Collect(int value) {
    const int owed = std::max(0, value - alreadyPaid);
    // Settled first: both land in the default save file, which is written at the end of the frame.
    StatisticsManager::Instance().SetUnclaimedResult(rewardInfo.CurrencyType, 0);
    if (rewardInfo.CurrencyType == CurrencyType::Coins) CoinLedger::RecordResultPaid();
    alreadyPaid = std::max(0, alreadyPaid - value);
    if (owed != 0) MoneyReward::Collect(owed);
}

}  // namespace ink
