/*
 * Exercises the currency balances behind the shop. Tests seed a balance through StatisticsManager,
 * change it with AddCurrency, then read it back through GetCurrencyCount, the save files and the
 * change notifications collected in the fixture. Listen has to run before the change under test,
 * because changes receives nothing until it has subscribed.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "game/GameTestFixture.h"
#include "src/economy/ShopManager.h"
#include "src/game/StatisticsManager.h"

namespace ink {
namespace {

using Change = std::tuple<CurrencyType, int, int>;

class ShopManagerTest : public gametest::GameTest {
protected:
    ShopManager& shop() { return *ShopManager::Instance(); }
    void Listen() {
        shop().OnCurrencyValueChanged.Subscribe(
            [this](CurrencyType type, int count, int added) { changes.emplace_back(type, count, added); });
    }
    // Each entry holds the currency, the balance after the change and the signed amount asked for,
    // in that order.
    std::vector<Change> changes;
};

TEST_F(ShopManagerTest, AFreshInstallHasNothing) {
    for (CurrencyType type : kAllCurrencyTypes) EXPECT_EQ(shop().GetCurrencyCount(type), 0) << ToString(type);
}

TEST_F(ShopManagerTest, AddAndSpendAreOneSignedOperation) {
    struct Case {
        CurrencyType type;
        int start;
        int added;
        int expected;
    };
    const Case cases[] = {
        {CurrencyType::Coins, 100, 50, 150},
        {CurrencyType::Keys, 3, -3, 0},
        {CurrencyType::Gems, 10, -25, -15},  // nothing refuses an overspend; the spender checks first
        {CurrencyType::Coins, 0, 0, 0},
    };
    Listen();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)) + " " + std::to_string(c.added));
        changes.clear();
        // Seeding goes round the shop, so it adds no entry to changes; the single entry expected
        // below comes from AddCurrency alone.
        StatisticsManager::Instance().SetCurrency(c.type, c.start);
        shop().AddCurrency(CurrencyRewardInfo(c.type, c.added));
        EXPECT_EQ(shop().GetCurrencyCount(c.type), c.expected);
        // The fallback of -999 matches no expected balance, so a key that was never written cannot
        // pass for a stored 0.
        EXPECT_EQ(eng::SaveFiles::Load<int>(StatisticsManager::CurrencyKey(c.type), -999), c.expected);
        // Every row must notify once, even the one that adds 0. The assert also stops the test
        // before it indexes an empty list.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0], Change(c.type, c.expected, c.added));
    }
}

TEST_F(ShopManagerTest, OnlyTheNamedCurrencyChanges) {
    StatisticsManager::Instance().SetCurrency(CurrencyType::Gems, 7);
    shop().AddCurrency(CurrencyRewardInfo(CurrencyType::Coins, 40));
    EXPECT_EQ(shop().GetCurrencyCount(CurrencyType::Coins), 40);
    EXPECT_EQ(shop().GetCurrencyCount(CurrencyType::Gems), 7);
    EXPECT_EQ(shop().GetCurrencyCount(CurrencyType::Keys), 0);
}

TEST_F(ShopManagerTest, WithoutListenersTheBalanceIsStoredAndSurvivesARestart) {
    shop().AddCurrency(CurrencyRewardInfo(CurrencyType::Coins, 120));
    shop().AddCurrency(CurrencyRewardInfo(CurrencyType::Coins, -20));
    Restart();
    EXPECT_EQ(shop().GetCurrencyCount(CurrencyType::Coins), 100);
}

TEST_F(ShopManagerTest, ABalanceNeverWrapsRound) {
    test::LogCatcher log;
    Listen();
    // Starting 5 below the maximum, adding 10 would overshoot by 5, so the balance stops at the
    // maximum.
    StatisticsManager::Instance().SetCurrency(CurrencyType::Coins, std::numeric_limits<int>::max() - 5);
    shop().AddCurrency(CurrencyRewardInfo(CurrencyType::Coins, 10));
    EXPECT_EQ(shop().GetCurrencyCount(CurrencyType::Coins), std::numeric_limits<int>::max());
    EXPECT_EQ(log.Count("out of range"), 1);
    ASSERT_EQ(changes.size(), 1u);
    // The notification carries the 10 that was asked for, not the 5 that fitted.
    EXPECT_EQ(changes[0], Change(CurrencyType::Coins, std::numeric_limits<int>::max(), 10));
}

TEST_F(ShopManagerTest, AListenerThatLeavesStopsHearing) {
    int heard = 0;
    const auto id = shop().OnCurrencyValueChanged.Subscribe([&](CurrencyType, int, int) { ++heard; });
    shop().AddCurrency(CurrencyRewardInfo(CurrencyType::Keys, 1));
    shop().OnCurrencyValueChanged.Unsubscribe(id);
    // The second key is still stored after the listener has gone: the balance reaches 2 while
    // heard stays at 1.
    shop().AddCurrency(CurrencyRewardInfo(CurrencyType::Keys, 1));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(shop().GetCurrencyCount(CurrencyType::Keys), 2);
}

}  // namespace
}  // namespace ink
