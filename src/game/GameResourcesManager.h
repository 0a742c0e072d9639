#pragma once
// The one entry through which a granted reward description becomes currency: rewards, progress bars,
// daily missions and currency obstacles hand their description here, and it adds through ShopManager.
#include <memory>

#include "src/core/SingletonComponent.h"
#include "src/economy/ChestRewardInfo.h"
#include "src/economy/CurrencyRewardInfo.h"
#include "src/economy/RewardInfoBase.h"
#include "src/ui/results/RewardUiSettings.h"

namespace ink {

class GameResourcesManager : public SingletonComponent<GameResourcesManager> {
public:
    ENG_COMPONENT(GameResourcesManager)

    GameResourcesManager() = default;
    GameResourcesManager(const GameResourcesManager& other) = default;

    // Currency and chest descriptions are granted; other kinds (skins grant themselves) change nothing.
    // A description whose Type does not match its class is logged and grants nothing.
    void CollectReward(const RewardInfoBase* rewardInfo);
    // Every entry in order.
    void CollectChest(const ChestRewardInfo& chestInfo);
    void CollectCurrency(const CurrencyRewardInfo& currencyInfo);

    // The reward icons; read from Data/RewardUiSettings on first use when none was set (null, logged,
    // when that file is missing or malformed).
    const std::shared_ptr<const ink::RewardUiSettings>& RewardUiSettings() const;
    void SetRewardUiSettings(std::shared_ptr<const ink::RewardUiSettings> settings) {
        rewardUiSettings = std::move(settings);
    }

private:
    mutable std::shared_ptr<const ink::RewardUiSettings> rewardUiSettings;
    mutable bool rewardUiSettingsTried_ = false;
};

}  // namespace ink
