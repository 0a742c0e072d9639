#pragma once
// LevelManager: turns the player's place in the locations into a live Level,
// moves on to the next location when one is used up, and starts a match after a
// short wait (never without internet).
#include <memory>
#include <string>

#include "src/core/SingletonComponent.h"
#include "src/economy/CurrencyRewardInfo.h"
#include "src/game/LocationSettings.h"
#include "engine/scene/Fresh.h"

namespace ink {

class Level;

class LevelManager : public SingletonComponent<LevelManager> {
public:
    ENG_COMPONENT(LevelManager)

    LevelManager() = default;
    LevelManager(const LevelManager&);  // the compiler's, made where the referenced types are complete

    // Added to the coins shown after a default or boss level.
    CurrencyRewardInfo coinsRewardForDefaultLevel{CurrencyType::Coins, 0};
    std::shared_ptr<const ink::LocationSettings> locationSettings;

    const CurrencyRewardInfo& CoinsRewardForDefaultLevel() const { return coinsRewardForDefaultLevel; }
    const ink::LocationSettings* LocationSettings() const { return locationSettings.get(); }
    Level* CurrentLevel() const { return currentLevel.Get(); }

    // Destroys the current level and builds the one at the player's place
    // ("level_start").
    void CreateLevel();
    // After the wait (none for a bonus level): the Match state and the level's
    // StartMatch. Offline nothing happens. A second press while a start is
    // pending is ignored.
    void StartMatch();
    bool CheckInternet();
    void CollectCurrency(const CurrencyRewardInfo& info);
    bool IsMatchStarting() const { return startPending_ != 0; }
    // The match being played, as PaidPickUps records it.
    const std::string& CurrentMatch() const { return currentMatch_; }

private:
    eng::Fresh<eng::Ref<Level>> currentLevel;
    eng::Fresh<eng::RoutineHandle> startPending_{0};
    eng::Fresh<std::string> currentMatch_;
};

}  // namespace ink
