#pragma once
// The coin or gem reward of a result screen. It shows the whole of the match's earnings, but the
// arena's pick-ups were credited as they landed, so a claim pays what it grants less that share. A
// claim also settles what the result still owes (see StatisticsManager::UnclaimedResult) in the same
// frame, so a game killed on the result screen pays the plain claim at the next start, and never twice.
#include "src/economy/MoneyReward.h"

namespace ink {

class ResultReward : public MoneyReward {
public:
    explicit ResultReward(CurrencyType currency) : MoneyReward(CurrencyRewardInfo(currency, 0)) {}

    int alreadyPaid = 0;  // credited by the arena during the match

    void Collect(int value) override;
    void Collect() override { Collect(Amount()); }
};

}  // namespace ink
