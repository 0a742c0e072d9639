#include <gtest/gtest.h>

#include "daily/DailyFixture.h"

namespace ink::dailytest {
namespace {

class DailyRewardTest : public DailyTest {};

TEST_F(DailyRewardTest, TheFirstLaunchOffersNothingAndTheSecondOffersDayOne) {
    EXPECT_FALSE(Launch());
    Restart();
    EXPECT_TRUE(Launch());
    EXPECT_EQ(Rewards().playerData.nextToReceiveIndex, 0);
    EXPECT_EQ(Rewards().playerData.daysInGame, 1);  // the second launch is on the same day
}

// One claim a calendar day, whatever the gap; the clock set back never opens a day again.
TEST_F(DailyRewardTest, TheSequenceWalksOneRewardPerCalendarDay) {
    SetDate(2026, 5, 5);
    Launch();
    Restart();
    struct Visit {
        eng::DateTime date;
        bool offered;
        int paidCoins;  // what a claim pays then (0: refused)
        int indexAfter;
    };
    const Visit visits[] = {
        {eng::DateTime(2026, 5, 5, 18), true, 10, 1},    // second launch, day one
        {eng::DateTime(2026, 5, 5, 23), false, 0, 1},    // the same day
        {eng::DateTime(2026, 5, 6, 0, 5), true, 20, 2},  // the next day, just past midnight
        {eng::DateTime(2026, 5, 9, 9), true, 30, 3},     // three days later: one reward, not three
        {eng::DateTime(2026, 5, 8, 9), false, 0, 3},     // the clock set back a day
        {eng::DateTime(2026, 5, 9, 20), false, 0, 3},    // back to the day already claimed
        {eng::DateTime(2027, 5, 9, 9), true, 40, 4},     // a year later, same day and month
        {eng::DateTime(2027, 9, 1, 9), true, 50, 5},     // months later: one reward
        {eng::DateTime(2027, 9, 2, 9), false, 0, 5},     // the sequence is finished
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.date.ToIsoString());
        eng::LocalClock::SetOverride(v.date);
        const int before = Coins();
        EXPECT_EQ(Launch(), v.offered);
        Rewards().RewardClaimed();
        EXPECT_EQ(Coins() - before, v.paidCoins);
        EXPECT_EQ(Rewards().playerData.nextToReceiveIndex, v.indexAfter);
        Restart();
    }
}

TEST_F(DailyRewardTest, ASavedDateInTheFutureBlocksClaimsUntilTheClockPassesIt) {
    Launch();
    eng::SaveFiles::Save(DailyRewardPlayerData::SaveKeys::LastReceiveDateTime, eng::DateTime(2026, 6, 1, 8),
                         DailyRewardPlayerData::SaveKeys::FileName);
    Restart();
    EXPECT_FALSE(Launch());
    EXPECT_FALSE(Rewards().RewardClaimed());
    Restart();
    SetDate(2026, 6, 2);
    EXPECT_TRUE(Launch());
    EXPECT_TRUE(Rewards().RewardClaimed());
}

TEST_F(DailyRewardTest, TestModeWalksTheListOnOneDayAndAnEmptyListIsNeverOffered) {
    auto test = CoinDays(3);
    test->isTest = true;
    rewards = test;
    Launch();
    Restart();
    Launch();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Rewards().RewardClaimed()) << i;
    EXPECT_FALSE(Rewards().RewardClaimed());
    EXPECT_EQ(Coins(), 10 + 20 + 30);

    rewards = std::make_shared<DailyRewardDataSO>();
    Restart();
    eng::SaveFiles::DeleteFile(DailyRewardPlayerData::SaveKeys::FileName);
    EXPECT_FALSE(Launch());
}

// The claim is written with its payment: a game killed after that frame neither pays it again nor
// forgets it, and one killed before the flush pays nothing and offers the day again.
TEST_F(DailyRewardTest, AKillBetweenThePaymentAndTheQuitPaysExactlyOnce) {
    Launch();
    Restart();
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(Rewards().RewardClaimed());
    KillAfterFlush();
    EXPECT_EQ(Coins(), 10);
    EXPECT_FALSE(Launch());
    EXPECT_FALSE(Rewards().RewardClaimed());
    EXPECT_EQ(Coins(), 10);

    SetDate(2026, 5, 2);
    Restart();
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(eng::SaveFiles::Flush());
    ASSERT_TRUE(Rewards().RewardClaimed());
    KillBeforeFlush();
    EXPECT_EQ(Coins(), 10);
    EXPECT_TRUE(Launch());
    EXPECT_TRUE(Rewards().RewardClaimed());
    EXPECT_EQ(Coins(), 30);
}

}  // namespace
}  // namespace ink::dailytest
