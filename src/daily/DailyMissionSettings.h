#pragma once
// One kind of daily mission in the catalogue, and the catalogue itself (Data/DailyMissionsData):
//   {"dailyMissionsCount": 3,
//    "availableMissionsSettings": [{"DailyMissionType": "WinBattles", "DailyMissionTarget": "Win {0} battles",
//        "MinValue": 2, "MaxValue": 5, "RewardCurrencyInfo": {"CurrencyType": "Coins", "CurrencyValue": 100}}]}
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "src/daily/DailyMissionType.h"
#include "src/economy/CurrencyRewardInfo.h"

namespace ink {

struct DailyMissionSettings {
    ink::DailyMissionType DailyMissionType = ink::DailyMissionType::Default;
    std::string DailyMissionTarget;  // {0} is the target value
    int MinValue = 1;
    int MaxValue = 2;  // excluded
    CurrencyRewardInfo RewardCurrencyInfo;
};

struct DailyMissionsData {
    static constexpr const char* kAssetPath = "Data/DailyMissionsData";

    int dailyMissionsCount = 3;
    std::vector<std::shared_ptr<const DailyMissionSettings>> availableMissionsSettings;
};

// Refuses a Default type, a target range that draws nothing or a non-positive reward; the catalogue
// also refuses a type twice and a set size the catalogue cannot fill with a replacement left over.
void from_json(const nlohmann::json& j, DailyMissionSettings& settings);
void from_json(const nlohmann::json& j, DailyMissionsData& data);

}  // namespace ink
