// The shop as the player reaches it: the menu's shop button, the tiles and their action buttons, the
// tabs, the swatches, the name field and the back button, all pressed as buttons.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "content/screens/MenuCanvasScreen.h"
#include "content/screens/ScreensManagerPrefab.h"
#include "content/screens/UniversalScreenPrefab.h"
#include "content/skins/SkinPrefabs.h"
#include "engine/platform/LocalClock.h"
#include "engine/save/SaveFiles.h"
#include "engine/ui/InputField.h"
#include "src/economy/ShopManager.h"
#include "src/fighters/CharactersSettings.h"
#include "src/fighters/EnemyCharacter.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/game/DataAssets.h"
#include "src/game/StatisticsManager.h"
#include "src/idle/IdleCardUI.h"
#include "src/idle/IdleController.h"
#include "src/idle/IdlePopUp.h"
#include "src/idle/IdleUI.h"
#include "src/services/AdvertisementManager.h"
#include "src/skins/SkinsHandler.h"
#include "src/ui/MenuCanvas.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/shop/PlayerNameSaver.h"
#include "src/ui/shop/ShopController.h"
#include "ui/StandInScreens.h"

namespace flowtest {
namespace {

using ink::GameStates;
using ink::ShopButton;
using ink::ShopController;
using ink::SkinStates;

// Presses the buttons of the menu, the shop, the upgrade cards and the income popup and checks the
// coins, skin states and captions that result. The constructor registers the screen and skin
// prefabs before the managers are made, then runs a frame to bring up the menu. OpenShop goes in
// through the menu's button, Tile finds a skin's tile, TapTile opens it with a preview or closes
// it, and TapAction presses the button that buys, asks for a video or leaves the shop. SetCoins
// writes the balance straight into the statistics, while Coins reads it through the shop manager.
class FlowShopTest : public FlowTest {
protected:
    FlowShopTest() {
        ink::RegisterScreensManagerPrefab();
        ink::RegisterMenuCanvasScreen();
        ink::RegisterUniversalScreenPrefab();
        ink::RegisterSkinPrefabs();
        standin::RegisterScreen<standin::GameCanvas>();
        ink::ScreensManager::Instance()->screens.push_back("GameCanvas");
        game = MakeManagers();
        game->charactersSettings =
            ink::DataAssets::LoadRequired<ink::CharactersSettings>(ink::CharactersSettings::kAssetPath);
        ink::AdvertisementManager::Instance()->SetAdvertisement(std::make_unique<ink::DummyAdvertisement>());
        Frames(1);
    }
    void SetCoins(int coins) {
        ink::StatisticsManager::Instance().SetCurrency(ink::CurrencyType::Coins, coins);
    }
    int Coins() { return ink::ShopManager::Instance()->GetCurrencyCount(ink::CurrencyType::Coins); }
    ink::SkinsHandler& Skins() { return *ink::SkinsHandler::Instance(); }
    ink::SkinReward& Skin(const std::string& id) { return *Skins().GetSkinById(id); }
    ink::PlayerCharacter* Player() { return level()->Player(); }

    // The menu's shop button, then the screen's delay.
    ShopController& OpenShop() {
        auto* menu = ink::ScreensManager::Instance()->GetScreen<ink::MenuCanvas>();
        menu->shopButton->Click();
        EXPECT_EQ(game->GameState(), GameStates::Shop);
        // The game state changes with the click, but the shop screen comes in after a delay, hence
        // the wait before it is looked up.
        RealSeconds(1.5f);
        auto* shop = ink::ScreensManager::Instance()->GetScreen<ShopController>();
        EXPECT_TRUE(shop && shop->IsActive());
        return *shop;
    }
    ShopButton& Tile(ShopController& shop, const std::string& id) {
        for (auto& section : shop.allShopButtons)
            for (auto& tile : section)
                if (tile->skinId == id) return *tile;
        throw std::runtime_error("no tile " + id);
    }
    std::string Caption(ShopButton& tile) { return tile.textPanel->ShownText(); }
    void TapTile(ShopButton& tile) {
        tile.rootButton->Click();
        Frames(1);
    }
    void TapAction(ShopButton& tile) {
        tile.actionButton->Click();
        Frames(1);
    }

    ink::GameManager* game = nullptr;
};

// The price comes from the skin's own data, so the test follows it when it changes. One coin
// short, the skin stays Locked and the balance is untouched. With exactly the price, the balance
// falls to 0 and the skin goes straight to Used, with no separate step to put it on, while classic
// drops from Used to Unlocked.
TEST_F(FlowShopTest, ACoinSkinIsBoughtOnceWithExactlyEnoughAndWornAfterTheShop) {
    const int price = Skin("top_hat").GetSkinGameData().priceMainCurrency;
    SetCoins(price - 1);
    ShopController& shop = OpenShop();
    ShopButton& hat = Tile(shop, "top_hat");
    EXPECT_EQ(Caption(hat), std::to_string(price));
    EXPECT_EQ(Caption(Tile(shop, "classic")), "Used");

    TapTile(hat);  // opens and previews
    EXPECT_TRUE(hat.isActive);
    EXPECT_EQ(Player()->WornSkin(), &Skin("top_hat"));
    TapAction(hat);  // one coin short: nothing happens
    EXPECT_EQ(Coins(), price - 1);
    EXPECT_EQ(Skin("top_hat").State(), SkinStates::Locked);

    SetCoins(price);
    TapAction(hat);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Skin("top_hat").State(), SkinStates::Used);
    // An open tile whose skin is in use offers to play, where the closed tile of classic read
    // "Used" above.
    EXPECT_EQ(Caption(hat), "Play!");
    EXPECT_EQ(Caption(Tile(shop, "classic")), "Unlocked");

    SetCoins(1000);
    TapAction(hat);  // "Play!": leaves the shop, charges nothing
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(game->GameState(), GameStates::Menu);
    EXPECT_EQ(Player()->WornSkin(), &Skin("top_hat"));
}

TEST_F(FlowShopTest, APreviewIsTakenOffWhenTheShopCloses) {
    ShopController& shop = OpenShop();
    TapTile(Tile(shop, "knight"));
    EXPECT_EQ(Player()->WornSkin(), &Skin("knight"));
    TapTile(Tile(shop, "knight"));  // a second tap closes the tile
    EXPECT_FALSE(Tile(shop, "knight").isActive);
    EXPECT_EQ(shop.shopSections[0]->activeButtonIndex, -1);
    // Opened once more so that the shop is left with a preview on. The knight was never bought, so
    // the player must go back to classic, the skin in use.
    TapTile(Tile(shop, "knight"));
    shop.backButton->Click();
    Frames(1);
    EXPECT_EQ(game->GameState(), GameStates::Menu);
    EXPECT_EQ(Player()->WornSkin(), &Skin("classic"));
}

TEST_F(FlowShopTest, VideoDaySkinsAndTabs) {
    ShopController& shop = OpenShop();
    // Videos and coins: the tile counts videos and the action asks for one.
    ShopButton& ninja = Tile(shop, "ninja");
    EXPECT_EQ(Caption(ninja), "0/3");
    TapTile(ninja);
    // A tap asks for one video and a watched one counts once, so the third fills the 0/3 on the
    // tile. The skin then goes straight to Used, and no coins change hands.
    for (int i = 0; i < 3; ++i) {
        TapAction(ninja);
        Frames(5);  // the ad answers a few frames later
    }
    EXPECT_EQ(Skin("ninja").State(), SkinStates::Used);
    EXPECT_EQ(Coins(), 0);

    shop.thirdSectionButton->Click();
    Frames(1);
    EXPECT_EQ(shop.currentSectionIndex, 2);
    EXPECT_EQ(shop.thirdSectionButton->gameObject().GetComponent<eng::Image>()->color(), eng::Rgb(0xFFFFFF));
    EXPECT_EQ(shop.firstSectionButton->gameObject().GetComponent<eng::Image>()->color(), eng::Rgb(0x7AA3B7));
    ShopButton& pirate = Tile(shop, "pirate");
    EXPECT_EQ(Caption(pirate), "Day 7");
    EXPECT_EQ(Caption(Tile(shop, "king")), "Level 10");
    EXPECT_EQ(Caption(Tile(shop, "tiger")), "Chest room");
    TapTile(pirate);
    // The caption names a condition and not a price, so pressing the action gives nothing and the
    // skin stays locked.
    TapAction(pirate);
    EXPECT_EQ(Skin("pirate").State(), SkinStates::Locked);
}

TEST_F(FlowShopTest, ASwatchDressesThePlayerAndOnlyItIsSelected) {
    ShopController& shop = OpenShop();
    ASSERT_GE(shop.colorUiElements.size(), 3u);
    shop.colorUiElements[2]->changeColorButton->Click();
    EXPECT_EQ(ink::StatisticsManager::Instance().CurrentPlayerColorIndex(), 2);
    for (std::size_t k = 0; k < shop.colorUiElements.size(); ++k)
        EXPECT_EQ(shop.colorUiElements[k]->IsSelected(), k == 2) << k;
}

TEST_F(FlowShopTest, TheNameFieldStoresOnlySensibleNames) {
    ShopController& shop = OpenShop();
    auto* saver = shop.gameObject().GetComponentInChildren<ink::PlayerNameSaver>(true);
    ASSERT_NE(saver, nullptr);
    eng::InputField& field = *saver->inputField;
    const std::string defaultName = ink::StatisticsManager::Instance().PlayerName();
    struct Case {
        std::string typed, stored;
    };
    // Spaces at the ends go, but the inner one stays. Control characters are dropped singly, so
    // the escape byte vanishes while the "[31m" behind it remains as plain text. The bytes \xff
    // and \xfe cannot occur in UTF-8 and are removed, whereas \xc3\xab is a valid pair and is
    // kept. Forty letters are cut to sixteen, and input with nothing left after cleaning gives the
    // default name.
    const Case cases[] = {
        {"Ann", "Ann"},
        {"  Bo b  ", "Bo b"},
        {"Eve\n\t\x1b[31mX", "Eve[31mX"},
        {"A\xff\xfe"
         "B",
         "AB"},
        {"Zo\xc3\xab", "Zo\xc3\xab"},  // letters beyond ASCII stay
        {std::string(40, 'x'), std::string(16, 'x')},
        {"", defaultName},
        {" \n ", defaultName},
    };
    // The cases run in order on one field, so the empty input arrives while sixteen x's are
    // stored; it must bring back the default and not leave the old name standing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field.SetText(c.typed);
        EXPECT_EQ(ink::StatisticsManager::Instance().PlayerName(), c.stored);
    }
}

TEST_F(FlowShopTest, TheMatchDressesThePlayerInTheUsedSkinAndTheBotInOneOfTheCatalogue) {
    Skin("knight").Collect();  // unlocked and worn
    PlayToFight();
    EXPECT_EQ(Player()->WornSkin(), &Skin("knight"));
    // The check is by address: looking the bot's skin up by its id must give the very same object,
    // which shows that it belongs to the catalogue.
    const ink::SkinReward* botSkin = level()->Enemy()->WornSkin();
    ASSERT_NE(botSkin, nullptr);
    EXPECT_EQ(Skins().GetSkinById(botSkin->Id()).get(), botSkin);
}

// The menu's upgrade tiles and the income popup, through their buttons.
TEST_F(FlowShopTest, TheMenuCardsShowTheirStateAndATapBuys) {
    auto* menu = ink::ScreensManager::Instance()->GetScreen<ink::MenuCanvas>();
    auto* row = menu->gameObject().GetComponentInChildren<ink::IdleUI>();
    ASSERT_NE(row, nullptr);
    ink::IdleCardUI* force = row->GetCardForType(ink::IdleCardTypes::Force);
    ASSERT_NE(force, nullptr);
    const int price = force->cardData->dynamicData.price;
    SetCoins(price - 1);
    Frames(1);
    // The caption is one above the stored level number: 0 reads "Level 1", and after the purchase
    // 1 reads "Level 2".
    EXPECT_EQ(force->levelInfoText->text(), "Level 1");
    EXPECT_EQ(force->priceText->text(), std::to_string(price));
    EXPECT_EQ(force->backgroundImage->sprite(),
              ink::IdleCardUI::SpriteNamed(force->cardData->staticData.disabledBackground));
    force->button->Click();  // too dear: nothing
    EXPECT_EQ(ink::IdleController::Instance()->GetLevelNumber(ink::IdleCardTypes::Force), 0);

    SetCoins(price);
    // SetCoins changes the balance without going through the shop manager. Adding zero coins keeps
    // the balance as it is but does go through the manager, after which the card must show its
    // affordable background.
    ink::ShopManager::Instance()->AddCurrency(ink::CurrencyRewardInfo(ink::CurrencyType::Coins, 0));
    EXPECT_EQ(force->backgroundImage->sprite(),
              ink::IdleCardUI::SpriteNamed(force->cardData->staticData.background));
    force->button->Click();
    EXPECT_EQ(ink::IdleController::Instance()->GetLevelNumber(ink::IdleCardTypes::Force), 1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(force->levelInfoText->text(), "Level 2");
}

TEST_F(FlowShopTest, TheIncomePopupPaysWhenItsCollectButtonHasComeIn) {
    // A money card bought two hours ago, and a trip to a match and back to the menu.
    eng::SaveFiles::Save("MONEY_LEVEL", 1, "IdleData.save");
    // Loading after the save makes the controller take up level 1 of the money card. With the last
    // payment then set 7200 seconds back, there is income to collect.
    ink::IdleController::Instance()->LoadData();
    ink::IdleController::Instance()->playerData()->lastReceivePassiveIncomeTime =
        eng::LocalClock::Now().AddSeconds(-2 * 3600);
    SetCoins(0);
    // The popup comes when the game enters the menu state, so the test leaves for Match and
    // returns.
    game->ChangeGameState(GameStates::Match);
    game->ChangeGameState(GameStates::Menu);
    auto* popup = ink::ScreensManager::Instance()->GetScreen<ink::IdlePopUp>();
    ASSERT_TRUE(popup && popup->IsActive());
    const int income = ink::IdleController::Instance()->currentIncome();
    ASSERT_GT(income, 0);
    EXPECT_EQ(popup->incomeText->text(), "+ " + std::to_string(income));
    EXPECT_FALSE(popup->collectButton->IsInteractable());
    // The button takes clicks once the popup's waiting time and its showing time are both over;
    // the extra 0.2 seconds are a margin.
    RealSeconds(popup->beforeShowTime + popup->showTime + 0.2f);
    ASSERT_TRUE(popup->collectButton->IsInteractable());
    popup->collectButton->Click();
    popup->collectButton->Click();  // a second tap while the coins fly pays nothing more
    // Leaves time for the coins to land and the popup to close. The balance started at 0, so a
    // second payment would show up below as twice the income.
    RealSeconds(3.0f);
    EXPECT_EQ(Coins(), income);
    EXPECT_FALSE(popup->IsActive());
}

}  // namespace
}  // namespace flowtest
