#pragma once
// A game on a scratch save folder with the daily managers made from test data, a clock the test
// moves, and a kill: the files as the last end-of-frame flush left them, with nothing written after.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/platform/LocalClock.h"
#include "engine/save/SaveFiles.h"
#include "game/GameTestFixture.h"
#include "src/daily/DailyMissionManager.h"
#include "src/daily/DailyRewardManager.h"
#include "src/economy/MoneyReward.h"
#include "src/economy/ShopManager.h"
#include "src/game/SessionManager.h"

namespace ink::dailytest {

class DailyTest : public gametest::GameTest {
protected:
    // Money rewards of 10, 20, 30... coins, one per day.
    static std::shared_ptr<DailyRewardDataSO> CoinDays(int days) {
        auto data = std::make_shared<DailyRewardDataSO>();
        for (int i = 0; i < days; ++i)
            data->rewards.push_back(std::make_shared<MoneyReward>(CurrencyRewardInfo(CurrencyType::Coins, 10 * (i + 1))));
        return data;
    }

    // A launch of the game as far as the daily rewards go: the session is counted, the manager made,
    // and the game reports it has loaded. True when the daily screen was offered.
    bool Launch() {
        SessionManager::Instance().DummyCall();
        if (!scene().Find("DailyRewardManager"))
            scene().CreateObject("DailyRewardManager")->AddComponent<DailyRewardManager>()->gameData = rewards;
        DailyRewardManager::Instance()->GameLoaded();
        return SessionManager::Instance().IsDailyRewardWasShowed;
    }
    DailyRewardManager& Rewards() { return *DailyRewardManager::Instance(); }

    DailyMissionManager& Missions() {
        if (!scene().Find("DailyMissionManager"))
            scene().CreateObject("DailyMissionManager")->AddComponent<DailyMissionManager>()->data = missions;
        return *DailyMissionManager::Instance();
    }

    int Coins() { return ShopManager::Instance()->GetCurrencyCount(CurrencyType::Coins); }
    void SetDate(int year, int month, int day, int hour = 12) {
        eng::LocalClock::SetOverride(eng::DateTime(year, month, day, hour, 0, 0));
    }

    // The process dies right after this frame's flush: the next start sees only what was on disk.
    void KillAfterFlush() {
        ASSERT_TRUE(eng::SaveFiles::Flush());
        std::filesystem::remove_all(killed.path());
        std::filesystem::create_directories(killed.path());
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::copy(entry.path(), killed.path() / entry.path().filename());
        engine.reset();  // what the quit would write lands in the old folder, not in the killed one
        eng::SaveFiles::ResetForTests();
        std::filesystem::remove_all(dir.path());
        std::filesystem::copy(killed.path(), dir.path());
        eng::SaveFiles::SetFolder(dir.path());
        engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
    }

    // The process dies before this frame's flush: nothing since the last flush reaches the disk.
    void KillBeforeFlush() {
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(killed.path());  // the quit's writes go nowhere that counts
        engine.reset();
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(dir.path());
        engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
    }

    std::shared_ptr<const DailyRewardDataSO> rewards = CoinDays(5);
    std::shared_ptr<const DailyMissionsData> missions;
    test::TempDir killed;
};

}  // namespace ink::dailytest
