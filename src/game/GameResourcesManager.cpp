/*
 * Turns a reward description into currency held by ShopManager. CollectReward picks a route by
 * Type() and confirms the class with dynamic_cast; a chest is unpacked entry by entry, so both
 * routes end in CollectCurrency. The icon settings are independent of this path: they are loaded
 * on first request and kept.
 */
#include "src/game/GameResourcesManager.h"

#include "engine/log/Log.h"
#include "src/economy/ShopManager.h"
#include "src/game/DataAssets.h"

namespace ink {

void GameResourcesManager::CollectReward(const RewardInfoBase* rewardInfo) {
    if (!rewardInfo) {
        eng::Log::Error("CollectReward: no reward description");
        return;
    }
    switch (rewardInfo->Type()) {
        case RewardType::Currency:
            if (auto* currency = dynamic_cast<const CurrencyRewardInfo*>(rewardInfo))
                CollectCurrency(*currency);
            else
                eng::Log::Error("CollectReward: a currency reward that is not a CurrencyRewardInfo");
            break;
        case RewardType::Chest:
            if (auto* chest = dynamic_cast<const ChestRewardInfo*>(rewardInfo))
                CollectChest(*chest);
            else
                eng::Log::Error("CollectReward: a chest reward that is not a ChestRewardInfo");
            break;
        case RewardType::Default:
        case RewardType::Skin:
            break;
    }
}

void GameResourcesManager::CollectChest(const ChestRewardInfo& chestInfo) {
    for (const CurrencyRewardInfo& entry : chestInfo.CurrencyRewardInfos) CollectCurrency(entry);
}

void GameResourcesManager::CollectCurrency(const CurrencyRewardInfo& currencyInfo) {
    ShopManager::Instance()->AddCurrency(currencyInfo);
}

const std::shared_ptr<const ink::RewardUiSettings>& GameResourcesManager::RewardUiSettings() const {
    // The flag is needed beside the pointer: after a failed load the pointer stays null, and
    // without the flag the next call would read the file again. Settings handed to
    // SetRewardUiSettings beforehand keep the file from being read.
    if (!rewardUiSettings && !rewardUiSettingsTried_) {
        rewardUiSettingsTried_ = true;  // one log line for a bad file, not one per icon
        rewardUiSettings = DataAssets::LoadRequired<ink::RewardUiSettings>(ink::RewardUiSettings::kAssetPath);
    }
    return rewardUiSettings;
}

}  // namespace ink
