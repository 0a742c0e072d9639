/*
 * Pays out rewards and checks both the resulting currency counts and the change notices that the
 * shop sends. The fixture listens from its constructor on, so a test can compare the order and
 * size of the changes as well as the totals. Valid descriptions must move the counts, while
 * unsupported, mismatched or null ones must leave them at zero without any notice.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "game/GameTestFixture.h"
#include "src/economy/ShopManager.h"
#include "src/game/GameResourcesManager.h"

namespace ink {
namespace {

using Change = std::tuple<CurrencyType, int, int>;

class GameResourcesTest : public gametest::GameTest {
protected:
    // The base constructor has already created the engine when this body runs. Each notice holds
    // the currency, its new count and the amount added.
    GameResourcesTest() {
        ShopManager::Instance()->OnCurrencyValueChanged.Subscribe(
            [this](CurrencyType type, int count, int added) { changes.emplace_back(type, count, added); });
    }
    GameResourcesManager& resources() { return *GameResourcesManager::Instance(); }
    int Count(CurrencyType type) { return ShopManager::Instance()->GetCurrencyCount(type); }
    std::vector<Change> changes;
};

// A description that claims a kind its class does not have.
class FakeCurrency : public RewardInfoBase {
public:
    RewardType Type() const override { return RewardType::Currency; }
};

TEST_F(GameResourcesTest, AChestGrantsEveryEntryInOrder) {
    const ChestRewardInfo chest({{CurrencyType::Coins, 100}, {CurrencyType::Keys, 1}});
    resources().CollectReward(&chest);
    EXPECT_EQ(Count(CurrencyType::Coins), 100);
    EXPECT_EQ(Count(CurrencyType::Keys), 1);
    EXPECT_EQ(changes, (std::vector<Change>{{CurrencyType::Coins, 100, 100}, {CurrencyType::Keys, 1, 1}}));
}

TEST_F(GameResourcesTest, ACurrencyRewardGrantsItsSignedAmount) {
    const CurrencyRewardInfo gems(CurrencyType::Gems, 30);
    const CurrencyRewardInfo spend(CurrencyType::Gems, -10);
    resources().CollectReward(&gems);
    // The amount is added with its sign: 30 and then -10 leaves 20, and the spending sends a
    // notice too.
    resources().CollectCurrency(spend);
    EXPECT_EQ(Count(CurrencyType::Gems), 20);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(GameResourcesTest, OtherKindsAndBadDescriptionsChangeNothing) {
    struct OtherKind : RewardInfoBase {
        RewardType kind;
        explicit OtherKind(RewardType k) : kind(k) {}
        RewardType Type() const override { return kind; }
    };
    test::LogCatcher log;
    // Skin and Default are passed over silently; only a description that contradicts its class, or
    // a null pointer, is logged.
    const OtherKind skin(RewardType::Skin), plain(RewardType::Default);
    const FakeCurrency fake;
    resources().CollectReward(&skin);
    resources().CollectReward(&plain);
    resources().CollectReward(&fake);
    resources().CollectReward(nullptr);
    for (CurrencyType type : kAllCurrencyTypes) EXPECT_EQ(Count(type), 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(log.Count("CollectReward"), 2);  // the fake and the null one
}

}  // namespace
}  // namespace ink
