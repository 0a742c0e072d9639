// The menu of the real game: its template, the level caption and location row from the player's
// place, and the START button leading into a match.
#include <gtest/gtest.h>

#include "content/MainScene.h"
#include "engine/save/SaveFiles.h"
#include "engine/ui/UiFixture.h"
#include "src/game/AutoPlayer.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/game/LocationSettings.h"
#include "src/game/StatisticsManager.h"
#include "src/ui/MenuCanvas.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/SettingsScreen.h"

namespace {

using ink::MenuCanvas;

ink::LocationInfo LocationOf(int levels) {
    ink::LocationInfo l;
    l.LocationLevels.resize(static_cast<std::size_t>(levels));
    return l;
}

TEST(MenuLevelNumber, CountsEveryLevelBeforeThePlayersPlace) {
    ink::LocationSettings locations;
    locations._tutorialLocationInfos = {LocationOf(2)};
    locations._locationInfos = {LocationOf(3), LocationOf(1)};
    struct Case {
        int location, level, expected;
    };
    // Global location 3 is the first normal location again: the count goes on growing.
    const Case cases[] = {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {1, 2, 5}, {2, 0, 6}, {3, 0, 7}, {4, 0, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(MenuCanvas::LevelNumber(locations, c.location, c.level), c.expected)
            << "location " << c.location << " level " << c.level;
}

class Menu : public uitest::UiTest {
protected:
    void SetUp() override {
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(dir.path());
    }
    void TearDown() override { eng::SaveFiles::ResetForTests(); }

    void StartGame() {
        ink::RegisterContent();
        ASSERT_TRUE(ink::CheckGameData());
        ink::BuildMainScene();
        Frames(30);  // the game enters the menu at once; its show motion takes a quarter second
    }
    MenuCanvas* ShownMenu() {
        auto* menu = ink::ScreensManager::Instance()->GetCurrentScreen<MenuCanvas>();
        return menu && menu->IsActive() ? menu : nullptr;
    }
    static bool Active(eng::GameObject& dot, const char* part) {
        return dot.transform().Find(part)->gameObject().activeSelf();
    }

    test::TempDir dir;
};

TEST_F(Menu, ShowsTheLevelAndTheLocationFromThePlayersPlace) {
    auto& stats = ink::StatisticsManager::Instance();
    stats.SetCurrentLocationIndex(1);
    stats.SetCurrentLocationLevelIndex(1);
    StartGame();
    MenuCanvas* menu = ShownMenu();
    ASSERT_NE(menu, nullptr);
    const auto& location = ink::LevelManager::Instance()->LocationSettings()->CurrentLocation();
    const int before = static_cast<int>(
        ink::LevelManager::Instance()->LocationSettings()->LocationByIndex(0).LocationLevels.size());
    EXPECT_EQ(menu->levelText->text(), "LEVEL " + std::to_string(before + 2));
    EXPECT_EQ(menu->locationText->text(), location.LocationName);

    ASSERT_EQ(menu->locationDots().size(), location.LocationLevels.size());
    eng::GameObject& done = *menu->locationDots()[0].Get();
    eng::GameObject& current = *menu->locationDots()[1].Get();
    eng::GameObject& next = *menu->locationDots()[2].Get();
    // Each state differs by more than colour: a tick, a size, a filled middle.
    EXPECT_TRUE(Active(done, "Check"));
    EXPECT_FALSE(Active(current, "Check"));
    EXPECT_TRUE(Active(current, "Fill"));
    EXPECT_GT(eng::RectTransform::Of(current).size().x, eng::RectTransform::Of(next).size().x);
    EXPECT_FALSE(Active(next, "Check"));
    EXPECT_FALSE(Active(next, "Fill"));
}

TEST_F(Menu, TappingStartWaitsForTheOpponentThenEntersTheMatch) {
    StartGame();
    MenuCanvas* menu = ShownMenu();
    ASSERT_NE(menu, nullptr);
    auto* game = ink::GameManager::Instance();
    ASSERT_EQ(game->GameState(), ink::GameStates::Menu);
    // The button's own place on the screen: it is centred, its lower edge 260 above the bottom.
    const eng::UiRect start = menu->startGameButton->rectTransform().pixelRect();
    EXPECT_NEAR(start.center().x, 540.0f, 1.0f);
    EXPECT_NEAR(start.y, 260.0f, 1.0f);

    Tap(start.center());
    EXPECT_TRUE(ink::LevelManager::Instance()->IsMatchStarting());
    Tap(start.center());  // a second tap while waiting starts nothing more
    Frames(static_cast<int>(game->gameSettings.waitOpponentDuration * 60.0f) + 10);
    EXPECT_EQ(game->GameState(), ink::GameStates::Match);
    EXPECT_FALSE(ink::LevelManager::Instance()->IsMatchStarting());
}

TEST_F(Menu, TheSettingsButtonOpensTheSettingsPopupOverTheMenu) {
    StartGame();
    auto* screens = ink::ScreensManager::Instance();
    MenuCanvas* menu = ShownMenu();
    ASSERT_NE(menu, nullptr);
    Tap(menu->settingsButton->rectTransform().pixelRect().center());
    auto* popup = screens->GetScreen<ink::SettingsScreen>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsActive());
    ASSERT_EQ(screens->showedPopups.size(), 1u);
    EXPECT_EQ(screens->showedPopups[0].Get(), popup);
    EXPECT_EQ(ShownMenu(), menu);  // a popup: the menu stays under it
}

TEST_F(Menu, SelfPlayPressesStartWhereItIsOnTheScreen) {
    StartGame();
    MenuCanvas* menu = ShownMenu();
    ASSERT_NE(menu, nullptr);
    auto* game = ink::GameManager::Instance();
    auto* player = scene().CreateObject("AutoPlayer")->AddComponent<ink::AutoPlayer>();
    player->report = [](const std::string&) {};
    // A popup over the menu is closed by its own button first.
    ink::ScreensManager::Instance()->ShowPopup<ink::SettingsScreen>();
    Frames(60);
    EXPECT_TRUE(ink::ScreensManager::Instance()->showedPopups.empty());
    // A button that does not take the tap starts nothing: self-play has no way around it.
    menu->startGameButton->SetInteractable(false);
    Frames(90);
    EXPECT_FALSE(ink::LevelManager::Instance()->IsMatchStarting());
    // Moved to another corner, it is still found and pressed.
    menu->startGameButton->SetInteractable(true);
    menu->startGameButton->rectTransform().SetAnchoredPosition({-300, 1200});
    Frames(static_cast<int>((player->retrySeconds + game->gameSettings.waitOpponentDuration + 0.5f) * 60.0f));
    EXPECT_EQ(game->GameState(), ink::GameStates::Match);
}

}  // namespace
