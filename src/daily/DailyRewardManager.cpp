#include "src/daily/DailyRewardManager.h"

#include "engine/log/Log.h"
#include "engine/platform/LocalClock.h"
#include "src/core/IntMath.h"
#include "src/chestroom/ChestScreen.h"
#include "src/daily/DailyAnalytics.h"
#include "src/daily/DailyRewardScreen.h"
#include "src/economy/ChestReward.h"
#include "src/economy/RewardAssets.h"
#include "src/game/SessionManager.h"
#include "src/ui/ScreensManager.h"

namespace ink {

namespace {
// The same calendar date, or a stored date the clock has not reached yet.
bool IsTodayOrLater(eng::DateTime stored, eng::DateTime now) {
    return stored.Date() >= now.Date();
}
}  // namespace

void DailyRewardManager::Initialize() {
    if (!gameData) gameData = RewardAssets::LoadTable<DailyRewardDataSO>(DailyRewardDataSO::kAssetPath);
    if (!gameData) gameData = std::make_shared<DailyRewardDataSO>();  // logged; no daily rewards then
    playerData.LoadData();
}

bool DailyRewardManager::IsReceivedRewardToday() const {
    return IsTodayOrLater(playerData.lastReceiveDateTime, eng::LocalClock::Now());
}

void DailyRewardManager::CheckActivityDays(bool& isIncrease) {
    isIncrease = false;
    if (playerData.daysInGame > 0 && IsTodayOrLater(playerData.lastSessionDateTime, eng::LocalClock::Now()))
        return;
    playerData.daysInGame = AddClamped(playerData.daysInGame, 1);
    isIncrease = true;
}

void DailyRewardManager::GameLoaded() {
    bool isIncrease = false;
    CheckActivityDays(isIncrease);
    const eng::DateTime now = eng::LocalClock::Now();
    // A session date the clock has not reached stays, so that setting the clock back counts no new day.
    if (now > playerData.lastSessionDateTime) playerData.lastSessionDateTime = now;
    SaveData();
    if (isIncrease || !IsReceivedRewardToday()) TryShowDailyReward();
}

bool DailyRewardManager::TryShowDailyReward() {
    if (playerData.nextToReceiveIndex >= RewardsCount()) return false;
    // The very first launch shows the game, not a gift.
    if (SessionManager::Instance().SessionsCount() == 1) return false;
    // With the reward already taken today the screen would only show a button that does nothing.
    if (IsReceivedRewardToday() && !(gameData && gameData->isTest)) return false;
    SessionManager::Instance().IsDailyRewardWasShowed = true;
    auto info = std::make_shared<DailyRewardScreenInfo>();
    info->ShouldShowWithAnimation = true;
    info->dailyRewardData = DailyRewardData(gameData->rewards, playerData.nextToReceiveIndex);
    if (ScreensManager* screens = ScreensManager::Instance()) screens->ShowPopup<DailyRewardScreen>(info);
    return true;
}

bool DailyRewardManager::RewardClaimed() {
    if (!(gameData && gameData->isTest) && IsReceivedRewardToday()) return false;
    const int index = playerData.nextToReceiveIndex;
    if (index < 0 || index >= RewardsCount()) return false;
    const std::shared_ptr<Reward>& reward = gameData->rewards[static_cast<std::size_t>(index)];
    // A chest opens on its chest screen and is booked only when that screen reports it claimed;
    // leaving the screen unopened leaves the day open.
    if (const auto* chest = dynamic_cast<const ChestReward*>(reward.get())) {
        ScreensManager* screens = ScreensManager::Instance();
        auto info = std::make_shared<ChestScreenInfo>(chest->ChestType);
        info->ShouldShowWithAnimation = true;
        ChestScreen* screen = screens ? screens->ShowPopup<ChestScreen>(info) : nullptr;
        if (!screen) {
            eng::Log::Error("the daily chest of day {} has no chest screen to open on", index + 1);
            return false;
        }
        while (screen->ChestClaimedEvent.Unsubscribe(this)) {
        }
        screen->ChestClaimedEvent.Subscribe(this, [this](ChestScreen* s) { ChestClaimed(s); });
        return false;
    }
    reward->Collect();
    Book();
    DailyAnalytics::ReportDailyReward(index, *reward);
    return true;
}

void DailyRewardManager::ChestClaimed(ChestScreen* screen) {
    if (screen)
        while (screen->ChestClaimedEvent.Unsubscribe(this)) {
        }
    const int index = playerData.nextToReceiveIndex;
    if (index < 0 || index >= RewardsCount()) return;
    // Booked before the chest's content is paid by the reward popup: the day is spent on opening it.
    Book();
    DailyAnalytics::ReportDailyReward(index, *gameData->rewards[static_cast<std::size_t>(index)]);
}

void DailyRewardManager::Book() {
    playerData.lastReceiveDateTime = eng::LocalClock::Now();
    playerData.nextToReceiveIndex = AddClamped(playerData.nextToReceiveIndex, 1);
    // Written with the payment (the same frame's flush), not only on pause or quit.
    SaveData();
}

void DailyRewardManager::OnApplicationPause(bool) {
    SaveData();
}

void DailyRewardManager::OnApplicationQuit() {
    SaveData();
}

}  // namespace ink
