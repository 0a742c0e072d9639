/*
 * Turns a claimed reward or mission into one analytics event with its parameters. Both reports
 * flush straight after the event, so it is not left waiting for a later one.
 */
#include "src/daily/DailyAnalytics.h"

#include <string>

#include "engine/platform/Analytics.h"
#include "src/core/EnumUtils.h"
#include "src/economy/CurrencyRewardInfo.h"
#include "src/economy/MoneyReward.h"

namespace ink {

void DailyAnalytics::ReportDailyReward(int index, const Reward& reward) {
    eng::AnalyticsParams params{{"index", static_cast<double>(index)}};
    // The concrete type decides the parameters: only a MoneyReward has a currency and an amount to
    // add.
    if (const auto* money = dynamic_cast<const MoneyReward*>(&reward)) {
        params.emplace("kind", "currency");
        params.emplace("currency", ToString(money->rewardInfo.CurrencyType));
        params.emplace("amount", static_cast<double>(money->rewardInfo.CurrencyValue));
    } else {
        // Anything that is neither money nor a chest is reported as a skin, so a new reward type
        // needs its own case here.
        params.emplace("kind", reward.GetRewardType() == RewardType::Chest ? "chest" : "skin");
    }
    eng::Analytics::ReportEvent(DailyRewardClaimed, std::move(params));
    eng::Analytics::Flush();
}

void DailyAnalytics::ReportMissionClaimed(DailyMissionType type, const CurrencyRewardInfo& paid) {
    eng::Analytics::ReportEvent(DailyMissionClaimed,
                                {{"type", std::string(EnumUtils::ToString(type))},
                                 {"currency", ToString(paid.CurrencyType)},
                                 {"amount", static_cast<double>(paid.CurrencyValue)}});
    eng::Analytics::Flush();
}

}  // namespace ink
