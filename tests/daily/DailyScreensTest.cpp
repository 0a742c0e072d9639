/*
 * Runs the daily reward, daily mission and skin popup screens against the real managers and
 * compares what they show with what gets booked. Each test sets its reward or mission list first,
 * opens the screens through OpenScreens, clicks buttons as a player would, and then steps frames
 * so that animations and closing can finish. The checks then read both sides: widgets on the
 * screen, and coins, reward index or statistics in the managers. Because a restart or a kill comes
 * between sessions, the reward test opens the screens again after each one and looks its screen
 * pointer up anew.
 */
#include <gtest/gtest.h>

#include "content/MainScene.h"
#include "daily/DailyFixture.h"
#include "src/daily/DailyMissionScreen.h"
#include "src/daily/DailyRewardScreen.h"
#include "src/game/StatisticsManager.h"
#include "src/skins/SkinReward.h"
#include "src/skins/SkinRewardPopUp.h"
#include "src/ui/results/RewardPopupShowInfo.h"
#include "src/ui/ScreensManager.h"

namespace ink::dailytest {
namespace {

class DailyScreensTest : public DailyTest {
protected:
    // The real screens, from their templates.
    void OpenScreens() {
        // Content is registered before the first Instance() call so that the templates are there
        // when the screens get built; the two frames let the new objects start up.
        RegisterContent();  // the screens, and the currency bar with its fly animations
        ScreensManager::Instance();
        Frames(2);
    }
};

TEST_F(DailyScreensTest, TheSequenceIsLaidOutWithTodayMarkedAndACoinDayIsBookedWhenTheFirstCoinLands) {
    rewards = CoinDays(7);
    // The first launch offers nothing, so a restart and a second launch are needed before day one
    // can be claimed.
    Launch();
    Restart();
    OpenScreens();
    ASSERT_TRUE(Launch());
    Frames(30);
    auto* screen = ScreensManager::Instance()->GetScreen<DailyRewardScreen>();
    ASSERT_TRUE(screen && screen->IsActive());
    // There may be more panels than days, which is why this is a lower bound and the loop expects
    // the panels from index 7 on to be inactive.
    ASSERT_GE(screen->rewardElements.size(), 7u);
    for (std::size_t i = 0; i < screen->rewardElements.size(); ++i) {
        const DailyRewardElement* day = screen->rewardElements[i].Get();
        ASSERT_NE(day, nullptr);
        EXPECT_EQ(day->gameObject().activeSelf(), i < 7) << "a panel per day of the list, no more";
        if (i >= 7) continue;
        EXPECT_EQ(day->dayText->text(), "Day " + std::to_string(i + 1));
        // Day i pays 10 * (i + 1) coins, so the labels run from 10 to 70.
        EXPECT_EQ(day->infoText->text(), std::to_string(10 * (i + 1)));
        EXPECT_EQ(day->isActive, i == 0);
    }

    // The press starts the flight; the day is booked when the first coin reaches the bar.
    screen->claimButton->Click();
    // No frame has run since the click, so nothing may be paid or advanced yet; paying and
    // advancing have to happen together.
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Rewards().playerData.nextToReceiveIndex, 0);
    Frames(240);
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(Rewards().playerData.nextToReceiveIndex, 1);
    EXPECT_FALSE(screen->IsActive());

    // Killed while tomorrow's coins fly: the day stays open and is offered again.
    SetDate(2026, 5, 2);
    Restart();
    OpenScreens();
    ASSERT_TRUE(Launch());
    Frames(30);
    screen = ScreensManager::Instance()->GetScreen<DailyRewardScreen>();
    ASSERT_TRUE(screen && screen->IsActive());
    // Index 1 is today's panel because yesterday's claim moved the sequence from 0 to 1.
    EXPECT_TRUE(screen->rewardElements[1]->isActive);
    screen->claimButton->Click();
    KillBeforeFlush();
    // The 10 coins are from day one; the 20 of day two were still in flight and must not appear.
    EXPECT_EQ(Coins(), 10);
    OpenScreens();
    EXPECT_TRUE(Launch());
    EXPECT_EQ(Rewards().playerData.nextToReceiveIndex, 1);
}

TEST_F(DailyScreensTest, AClaimOnTheOpenMissionsScreenSwapsTheRowAndMovesTheBar) {
    auto data = std::make_shared<DailyMissionsData>();
    // Two missions are shown out of four types, which leaves spare types for the replacement once
    // one is claimed.
    data->dailyMissionsCount = 2;
    for (DailyMissionType type : {DailyMissionType::WinBattles, DailyMissionType::DrawWeapons,
                                  DailyMissionType::LevelUpgrade, DailyMissionType::KeysCollection}) {
        auto s = std::make_shared<DailyMissionSettings>();
        s->DailyMissionType = type;
        s->DailyMissionTarget = "Do it {0} times";
        s->RewardCurrencyInfo = CurrencyRewardInfo(CurrencyType::Coins, 25);
        data->availableMissionsSettings.push_back(s);
    }
    missions = data;
    Missions();
    OpenScreens();
    auto* screen = ScreensManager::Instance()->ShowPopup<DailyMissionScreen>();
    Frames(30);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->createdMissions.size(), 2u);
    MissionUiElement* row = screen->createdMissions[0].Get();
    ASSERT_NE(row, nullptr);
    // The {0} in the target text is filled with the mission's goal, here 1, so a single step
    // completes it.
    EXPECT_EQ(row->missionTargetText->text(), "Do it 1 times");
    EXPECT_TRUE(row->skipButton->gameObject().activeSelf());
    EXPECT_FALSE(row->claimButton->gameObject().activeSelf());

    // Done: the row turns to its claim button.
    const DailyMissionType done = row->currentMissionBase->Type();
    Missions().AddValueToMission(done, 1);
    EXPECT_TRUE(row->claimButton->gameObject().activeSelf());
    EXPECT_EQ(row->missionProgressText->text(), "1/1");
    row->claimButton->Click();
    Frames(240);
    EXPECT_EQ(Coins(), 25);
    EXPECT_EQ(StatisticsManager::Instance().CurrentCompletedDailyMissionsCount(), 1);
    ASSERT_EQ(screen->createdMissions.size(), 2u) << "the claimed row went and its replacement came";
    // Rows are read afresh from the list: each must be alive, must not repeat the claimed type,
    // and must match a mission the manager still holds.
    for (const auto& ref : screen->createdMissions) {
        ASSERT_NE(ref.Get(), nullptr);
        EXPECT_NE(ref->currentMissionBase->Type(), done);
        EXPECT_TRUE(Missions().FindMission(ref->currentMissionBase->Type()));
    }
    EXPECT_EQ(screen->progressController->lastProgressValue, 1);
}

TEST_F(DailyScreensTest, ASkinDayShowsTheSkinInItsOwnPopupAndIsTheDaysBookedReward) {
    SkinGameData fox;
    fox.skinId = "daily-fox";
    fox.icon.texture.value = 7;  // a picture of its own, to tell it from an empty one
    auto skin = std::make_shared<SkinReward>(fox);
    auto data = std::make_shared<DailyRewardDataSO>();
    // The skin is day one and the coins day two, so the first claim has to take the skin path.
    data->rewards = {skin, std::make_shared<MoneyReward>(CurrencyRewardInfo(CurrencyType::Coins, 10))};
    rewards = data;
    Launch();  // the first session offers nothing
    Restart();
    OpenScreens();
    ASSERT_TRUE(Launch());
    Frames(30);
    auto* daily = ScreensManager::Instance()->GetScreen<DailyRewardScreen>();
    ASSERT_TRUE(daily && daily->IsActive());
    daily->claimButton->Click();
    Frames(60);
    auto* popup = ScreensManager::Instance()->GetScreen<SkinRewardPopUp>();
    ASSERT_TRUE(popup && popup->IsActive()) << "the skin is shown before the day closes";
    EXPECT_EQ(popup->rewardImage->sprite(), skin->Icon());
    EXPECT_NE(skin->State(), SkinStates::Locked);
    // The day is already booked while the popup is still open; closing the popup is not what books
    // it.
    EXPECT_EQ(Rewards().playerData.nextToReceiveIndex, 1);
    EXPECT_FALSE(daily->IsActive());
    ASSERT_EQ(popup->closeButtons.size(), 1u);
    popup->closeButtons[0]->Click();
    Frames(60);
    EXPECT_FALSE(popup->IsActive());

    // Shown with anything but a skin, it says so and closes instead of showing an empty picture.
    ScreensManager::Instance()->ShowPopup<SkinRewardPopUp>(std::make_shared<RewardPopupShowInfo>(
        std::make_shared<MoneyReward>(CurrencyRewardInfo(CurrencyType::Coins, 5)), RewardPlaces::Reward));
    Frames(60);
    EXPECT_FALSE(popup->IsActive());
}

}  // namespace
}  // namespace ink::dailytest
