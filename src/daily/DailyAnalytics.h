#pragma once
// The analytics events of daily rewards and missions: what was paid, so the log can be checked
// against the balances. Names never change once released.
#include "src/daily/DailyMissionType.h"

namespace ink {

class Reward;
class CurrencyRewardInfo;

struct DailyAnalytics {
    static constexpr const char* DailyRewardClaimed = "daily_reward_claimed";
    static constexpr const char* DailyMissionClaimed = "daily_mission_claimed";

    // index, kind ("currency", "chest", "skin"), and for currency the currency and amount.
    static void ReportDailyReward(int index, const Reward& reward);
    static void ReportMissionClaimed(DailyMissionType type, const CurrencyRewardInfo& paid);
};

}  // namespace ink
