/*
 * Checks what rewards do when collected and how they look. Money rewards add to the count in
 * ShopManager and report through its event, a handler reward adds to its handler's balance, and a
 * chest draws one of its contents and hands it to the reward popup without granting anything. The
 * popup tests call MakeScreens first, which sets up the popup's template and then a
 * ScreensManager; the popup class here records what it was shown. Other tests cover the sharing of
 * loaded rewards, icons and table lookups.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Random.h"
#include "engine/render/CodeSprites.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTestFixture.h"
#include "src/economy/ChestReward.h"
#include "src/economy/ChestsStorage.h"
#include "src/economy/LevelRewardSettings.h"
#include "src/economy/MainCurrencyRewardSO.h"
#include "src/economy/MoneyReward.h"
#include "src/economy/RewardAssets.h"
#include "src/economy/ShopManager.h"
#include "src/ui/PopupBase.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/results/RewardPopupShowInfo.h"
#include "src/ui/results/RewardUIElement.h"

namespace ink {
namespace {

// Stands in for the reward popup: remembers what it was shown with.
class RewardPopUp : public PopupBase {
public:
    ENG_COMPONENT(RewardPopUp)
    void Initialize(std::shared_ptr<ScreenBaseShowInfo> data) override {
        PopupBase::Initialize(data);
        // The entry is null if the data is of another type, which the chest test checks for.
        shown.push_back(std::dynamic_pointer_cast<RewardPopupShowInfo>(data));
    }
    std::vector<std::shared_ptr<RewardPopupShowInfo>> shown;
};

class RewardTest : public gametest::GameTest {
protected:
    // The shop's count, which is separate from MainMoneyHandler's balance.
    int Coins() { return ShopManager::Instance()->GetCurrencyCount(CurrencyType::Coins); }
    static std::shared_ptr<MoneyReward> Money(CurrencyType type, int amount) {
        return std::make_shared<MoneyReward>(CurrencyRewardInfo(type, amount));
    }
    // A screens manager that knows the reward popup, when withPopup; without it, there is no popup
    // template at all for this test.
    RewardPopUp* MakeScreens(bool withPopup) {
        eng::Resources::Builder builder;
        if (withPopup)
            builder = [](eng::Scene& s, eng::Transform* p) {
                eng::GameObject* root = s.CreateObject("RewardPopUp", p);
                root->AddComponent<eng::Canvas>();
                root->AddComponent<RewardPopUp>();
                return root;
            };
        // Must be in place before GetScreen asks for the popup. The fixture holds it, so it lasts
        // beyond this function, until the test ends.
        popupTemplate.emplace("Screens/RewardPopUp", std::move(builder));
        eng::Scene::BuildScope scope(scene());
        auto* manager = scene().CreateObject("ScreensManager")->AddComponent<ScreensManager>();
        manager->screens = {"RewardPopUp"};
        if (!withPopup) return nullptr;
        return dynamic_cast<RewardPopUp*>(manager->GetScreen("RewardPopUp"));
    }
    test::LogCatcher log;
    // Empty until MakeScreens runs, so tests that do not call it leave the template as it is.
    std::optional<test::TemplateStandIn> popupTemplate;
};

TEST_F(RewardTest, MoneyRewardGrantsThroughTheShop) {
    auto reward = Money(CurrencyType::Coins, 50);
    EXPECT_EQ(reward->GetRewardType(), RewardType::Currency);
    EXPECT_EQ(reward->Text(), "50");
    EXPECT_EQ(reward->InfoText(), "50");
    EXPECT_EQ(reward->GetText(12345), "12345");  // no separators

    std::vector<std::tuple<CurrencyType, int, int>> changes;
    // The arguments are the currency, the new total and the change: Collect(150) on top of 50
    // arrives as 200 and 150.
    ShopManager::Instance()->OnCurrencyValueChanged.Subscribe(
        [&](CurrencyType t, int count, int added) { changes.emplace_back(t, count, added); });
    reward->Collect();
    EXPECT_EQ(Coins(), 50);
    reward->Collect(150);
    EXPECT_EQ(Coins(), 200);
    reward->Collect(-70);  // a negative grant spends; nothing refuses it
    EXPECT_EQ(Coins(), 130);
    EXPECT_EQ(reward->Amount(), 50);  // the authored amount is not handed out
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[1], std::make_tuple(CurrencyType::Coins, 200, 150));

    Money(CurrencyType::Keys, 2)->Collect();
    EXPECT_EQ(ShopManager::Instance()->GetCurrencyCount(CurrencyType::Keys), 2);
    EXPECT_EQ(Coins(), 130);
}

TEST_F(RewardTest, AnAssetIsSharedForTheRunAndReloadedAfterARestart) {
    auto first = RewardAssets::Get("Data/Rewards/Coins50");
    auto second = RewardAssets::Get("Data/Rewards/Coins50");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->Amount(), 50);
    // Both pointers are one object, so the amount set through first is paid by second: 2 x 80 =
    // 160.
    first->SetAmount(80);
    second->Collect();
    second->Collect();
    EXPECT_EQ(Coins(), 160);
    // A chest holds the same instance as every other holder.
    auto chest = std::dynamic_pointer_cast<ChestReward>(RewardAssets::Get("Data/Rewards/DailyChest1"));
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->rewardsList.front(), first);

    Restart();
    auto fresh = RewardAssets::Get("Data/Rewards/Coins50");
    ASSERT_NE(fresh, nullptr);
    // first still holds the old object, so its address cannot be reused and the comparison is
    // meaningful.
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->Amount(), 50);  // written amounts are not saved
}

TEST_F(RewardTest, IconsComeFromTheRewardUiSettings) {
    auto texture = [](const char* name) { return eng::CodeSprites::Get(name).texture; };
    EXPECT_EQ(Money(CurrencyType::Coins, 1)->Icon().texture, texture("coin"));
    EXPECT_EQ(Money(CurrencyType::Gems, 1)->Icon().texture, texture("gem"));
    EXPECT_EQ(Money(CurrencyType::Keys, 1)->Icon().texture, texture("key"));
    EXPECT_EQ(ChestReward().Icon().texture, texture("chest"));
    // The comparison above would also hold for two empty textures, so the chest sprite must be
    // valid as well.
    EXPECT_TRUE(ChestReward().Icon().valid());

    eng::Scene::BuildScope scope(scene());
    eng::GameObject* object = scene().CreateObject("Reward");
    auto* element = object->AddComponent<RewardUIElement>();
    element->rewardImage = scene().CreateObject("Icon", &object->transform())->AddComponent<eng::Image>();
    element->rewardText = scene().CreateObject("Text", &object->transform())->AddComponent<eng::Text>();
    // The currency picks the sprite and the value becomes the text.
    element->Initialize(CurrencyRewardInfo(CurrencyType::Gems, 25));
    EXPECT_EQ(element->rewardText->text(), "25");
    EXPECT_EQ(element->rewardImage->sprite().texture, texture("gem"));
    // Gives the image's own transform, not that of the element's object.
    EXPECT_EQ(element->ImageTransfrom(), &element->rewardImage->transform());
    element->rewardText = nullptr;  // the text is optional
    element->Initialize(CurrencyRewardInfo(CurrencyType::Coins, 5));
    EXPECT_EQ(element->rewardImage->sprite().texture, texture("coin"));
}

TEST_F(RewardTest, AChestDrawsEachContentUniformly) {
    ChestReward chest;
    auto only = Money(CurrencyType::Coins, 10);
    chest.rewardsList = {only};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(chest.reward(), only);

    chest.rewardsList = {Money(CurrencyType::Coins, 1), Money(CurrencyType::Gems, 2),
                         Money(CurrencyType::Keys, 3)};
    // A fixed seed makes the draws repeatable, so the counts below do not vary from run to run.
    eng::Random::Seed(11);
    std::array<int, 3> counts{};
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) {
        auto drawn = chest.reward();
        // A true comparison adds 1, so a draw raises the counter of the content it matches by
        // pointer.
        for (std::size_t k = 0; k < 3; ++k) counts[k] += drawn == chest.rewardsList[k];
    }
    // About 1000 draws are expected per content, and 150 either way are allowed. The standard
    // deviation is about 26 (the root of 3000 x 1/3 x 2/3), so a uniform draw stays well inside,
    // while a content drawn a quarter of the time, about 750, would fail.
    for (int c : counts) EXPECT_NEAR(c, kDraws / 3, kDraws / 20);
    EXPECT_EQ(chest.Text(), "CHEST");
    EXPECT_EQ(chest.GetText(40), "CHEST");
    EXPECT_EQ(chest.InfoText(), "chest");
}

TEST_F(RewardTest, CollectingAChestShowsThePopupWithOneContentAndGrantsNothingItself) {
    RewardPopUp* popup = MakeScreens(true);
    ASSERT_NE(popup, nullptr);
    ChestReward chest;
    auto content = Money(CurrencyType::Coins, 100);
    // With one content the random draw has a known result.
    chest.rewardsList = {content};
    chest.Collect(500);  // a chest has no amount to grant
    chest.Collect();
    // Two Collect calls but one show: the call with an amount does not open the popup.
    ASSERT_EQ(popup->shown.size(), 1u);
    ASSERT_NE(popup->shown[0], nullptr);
    EXPECT_EQ(popup->shown[0]->Reward, content);
    EXPECT_EQ(popup->shown[0]->Place, RewardPlaces::Reward);
    EXPECT_FALSE(popup->shown[0]->ShouldShowWithAnimation);
    EXPECT_EQ(Coins(), 0);  // the popup grants the content, not the chest
}

TEST_F(RewardTest, WithoutThePopupAChestLogsAndGrantsNothing) {
    MakeScreens(false);
    ChestReward chest;
    chest.rewardsList = {Money(CurrencyType::Coins, 100)};
    chest.Collect();
    EXPECT_EQ(Coins(), 0);
    // The number of messages about a missing popup is left open, while the chest without contents
    // below must log exactly once.
    EXPECT_GE(log.Count("RewardPopUp"), 1);

    ChestReward empty;  // built in code; loading refuses such a chest
    EXPECT_EQ(empty.reward(), nullptr);
    empty.Collect();
    EXPECT_EQ(log.Count("no contents"), 1);
}

TEST_F(RewardTest, LookupsTakeTheFirstMatchOrNone) {
    LevelRewardSettings levels;
    auto a = Money(CurrencyType::Coins, 1), b = Money(CurrencyType::Gems, 2);
    // Level 5 appears twice to show that the earlier entry wins. Level 4 lies between two entries
    // and still finds none: the match is exact, not the nearest lower level.
    levels.levelRewardInfos = {{3, b}, {5, a}, {5, b}};
    EXPECT_EQ(levels.GetRewardForLevel(5), a);
    EXPECT_EQ(levels.GetRewardForLevel(3), b);
    EXPECT_EQ(levels.GetRewardForLevel(4), nullptr);

    ChestsStorage storage;
    auto first = std::make_shared<ChestReward>(), second = std::make_shared<ChestReward>();
    storage.availableChests = {{ChestType::Coins, first, {}}, {ChestType::Coins, second, {}}};
    ASSERT_NE(storage.GetChestRewardInfo(ChestType::Coins), nullptr);
    EXPECT_EQ(storage.GetChestRewardInfo(ChestType::Coins)->ChestReward, first);
    EXPECT_EQ(storage.GetChestRewardInfo(ChestType::DailyChest3), nullptr);
}

TEST_F(RewardTest, AHandlerRewardAddsToItsHandlerOnly) {
    MainCurrencyRewardSO reward(30);
    EXPECT_EQ(reward.Amount(), 30);
    EXPECT_EQ(reward.addData(), 30);
    // Adds to MainMoneyHandler's balance, so the shop's count stays 0 while the handler goes to
    // 30.
    reward.Collect();
    EXPECT_EQ(MainMoneyHandler::Instance()->Balance(), 30);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(reward.Sprite().valid());  // the handler has no currency data here
    auto data = std::make_shared<CurrencyDataSO>();
    data->sprite = "coin";
    // The reward looks its sprite up when asked: the same object, which had none a moment ago, now
    // gives the coin.
    MainMoneyHandler::Instance()->SetCurrencyData(data);
    EXPECT_EQ(reward.Sprite().texture, eng::CodeSprites::Get("coin").texture);
}

}  // namespace
}  // namespace ink
