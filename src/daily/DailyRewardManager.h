#pragma once
// DailyRewardManager: hands out the authored daily sequence, at most one reward per calendar day.
// GameManager calls GameLoaded once the game has started; the daily reward screen calls RewardClaimed.
// A claim is written in the same step as its payment, so a game killed right after it neither loses
// the reward nor pays it twice.
//
// Dates: "today" is a calendar date, year included. A reward booked on a later date than now (the
// clock was set back, or a date in the future was saved) counts as today's until the clock passes it,
// and a gap of any length between visits opens exactly one reward.
#include <memory>

#include "src/core/SingletonComponent.h"
#include "src/daily/DailyRewardDataSO.h"
#include "src/daily/DailyRewardPlayerData.h"

namespace ink {

class ChestScreen;

class DailyRewardManager : public SingletonComponent<DailyRewardManager> {
public:
    ENG_COMPONENT(DailyRewardManager)

    DailyRewardManager() = default;
    DailyRewardManager(const DailyRewardManager&) = default;

    // From Data/DailyRewardData on Initialize; a test may set its own.
    std::shared_ptr<const DailyRewardDataSO> gameData;
    DailyRewardPlayerData playerData;

    void Initialize() override;
    void GameLoaded();
    // True when the screen was offered.
    bool TryShowDailyReward();
    bool IsReceivedRewardToday() const;
    void CheckActivityDays(bool& isIncrease);
    // True when the reward was booked now (a chest is booked later, by its screen).
    bool RewardClaimed();
    // The chest screen's ChestClaimedEvent: books the day's chest.
    void ChestClaimed(ChestScreen* screen);
    void SaveData() const { playerData.SaveData(); }

    int RewardsCount() const { return gameData ? static_cast<int>(gameData->rewards.size()) : 0; }

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Book();
};

}  // namespace ink
