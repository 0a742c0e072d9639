// The chest screen: the model it clones for a chest, the order of the claim and the reward popup,
// and what it does with a chest it cannot find.
#include <memory>

#include "chestroom/ChestFixture.h"
#include "src/chestroom/ChestScreen.h"
#include "src/ui/results/RewardPopUp.h"

namespace ink::chesttest {
namespace {

class ChestScreenTest : public ChestGameTest {
protected:
    ChestScreen* Show(ChestType type) {
        return screens->ShowPopup<ChestScreen>(std::make_shared<ChestScreenInfo>(type));
    }
};

TEST_F(ChestScreenTest, OpeningClaimsBeforeTheRewardPopupAndDropsTheModelOnHide) {
    ChestScreen* screen = Show(ChestType::DailyChest2);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->ShownChestType(), ChestType::DailyChest2);
    eng::Ref<ChestUiElement> model = screen->currentCreatedChest.value();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->gameObject().name(), "DailyChest") << "the model its ChestInfo names";
    EXPECT_EQ(model->transform().parent(), &screen->chestSpawnPoint->transform());

    auto* popup = screens->GetScreen<RewardPopUp>();
    int claims = 0;
    bool popupUpAtClaim = true;
    screen->ChestClaimedEvent.Subscribe([&](ChestScreen* s) {
        ++claims;
        EXPECT_EQ(s, screen);
        popupUpAtClaim = Shown(popup);
    });
    screen->openChestButton->Click();
    screen->openChestButton->Click();  // a second tap while it fades out
    EXPECT_EQ(claims, 1);
    EXPECT_FALSE(popupUpAtClaim);
    EXPECT_TRUE(Shown(popup)) << "the chest's content is offered";
    EXPECT_FALSE(Shown(screen));
    Seconds(0.5f);
    EXPECT_FALSE(model) << "the model is destroyed with the hide";

    // Shown again, a fresh model of the default look.
    screen = Show(ChestType::Coins);
    ASSERT_TRUE(screen->currentCreatedChest.value());
    EXPECT_EQ(screen->currentCreatedChest.value()->gameObject().name(), "DefaultChest");
}

TEST_F(ChestScreenTest, AChestThatIsNotStoredIsLoggedAndOpensNothing) {
    test::LogCatcher log;
    ChestScreen* screen = Show(ChestType::Skins);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(log.Count("holds no chest of type Skins"), 1);
    int claims = 0;
    screen->ChestClaimedEvent.Subscribe([&](ChestScreen*) { ++claims; });
    screen->openChestButton->Click();
    EXPECT_EQ(claims, 0);
    EXPECT_FALSE(Shown(screen));
    EXPECT_FALSE(Shown(screens->GetScreen<RewardPopUp>()));
}

}  // namespace
}  // namespace ink::chesttest
