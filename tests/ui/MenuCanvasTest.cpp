// The menu of the real game: its template, the level caption and location row from the player's
// wins and place, and the START button leading into a match.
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
#include "src/ui/results/LocationProgressUiController.h"
#include "src/ui/results/PlayerLevelUiController.h"

namespace {

using ink::MenuCanvas;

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
        Frames(60);  // the menu is entered at once, under the loading cover that lifts within a second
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
    stats.SetPlayerWinsCount(4);
    stats.SetCurrentLocationIndex(1);
    stats.SetCurrentLocationLevelIndex(1);
    StartGame();
    MenuCanvas* menu = ShownMenu();
    ASSERT_NE(menu, nullptr);
    Frames(30);  // the widgets refresh half a second after the show
    EXPECT_EQ(menu->levelUiController->levelText->text(), "LEVEL 4");

    const auto& location = ink::LevelManager::Instance()->LocationSettings()->CurrentLocation();
    auto* row = menu->gameObject().GetComponentInChildren<ink::LocationProgressUiController>();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->createdElements.size(), location.LocationLevels.size());
    using Type = ink::ProgressType;
    const Type expected[] = {Type::Completed, Type::Current, Type::Disabled};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(row->createdElements[static_cast<std::size_t>(i)]->shownType(), expected[i]) << i;
    eng::GameObject& done = row->createdElements[0]->gameObject();
    eng::GameObject& current = row->createdElements[1]->gameObject();
    eng::GameObject& next = row->createdElements[2]->gameObject();
    // Each state differs by more than colour: a tick, a size, a dot in the middle.
    EXPECT_TRUE(Active(done, "Check"));
    EXPECT_FALSE(Active(current, "Check"));
    EXPECT_TRUE(Active(current, "CurrentDot"));
    EXPECT_GT(eng::RectTransform::Of(current).size().x, eng::RectTransform::Of(next).size().x);
    EXPECT_FALSE(Active(next, "Check"));
    EXPECT_FALSE(Active(next, "CurrentDot"));
    // The row reads left to right: this location, its levels, the next location.
    eng::Transform& rowTransform = row->progressElementsRoot->transform();
    EXPECT_EQ(&row->currentLocationImage->transform(), rowTransform.GetChild(2));
    EXPECT_EQ(&row->nextLocationImage->transform(), rowTransform.GetChild(rowTransform.childCount() - 1));
    // Laid out inside the row, no element over another.
    float right = -1e9f;
    for (int i = 0; i < rowTransform.childCount(); ++i) {
        eng::GameObject& child = rowTransform.GetChild(i)->gameObject();
        if (!child.activeSelf()) continue;
        const eng::UiRect r = eng::RectTransform::Of(child).pixelRect();
        EXPECT_GE(r.x, right) << child.name();
        right = r.x + r.width;
    }
}

TEST_F(Menu, ANewWinPulsesTheLevelAndAShorterLocationHidesTheSpareLevels) {
    auto& stats = ink::StatisticsManager::Instance();
    stats.SetPlayerWinsCount(4);
    StartGame();
    MenuCanvas* menu = ShownMenu();
    ASSERT_NE(menu, nullptr);
    Frames(30);
    ink::PlayerLevelUiController* level = menu->levelUiController.Get();
    ASSERT_EQ(level->levelText->text(), "LEVEL 4");
    // Back from a won match: the number changes at the pulse's peak, not before.
    stats.SetPlayerWinsCount(5);
    menu->Show();
    Frames(static_cast<int>(menu->delayToRefreshProgress * 60.0f) + 2);
    EXPECT_FALSE(level->isScaleTweenEnded);
    EXPECT_EQ(level->levelText->text(), "LEVEL 4");
    Frames(static_cast<int>(level->changeDuration * 60.0f) + 30);
    EXPECT_EQ(level->levelText->text(), "LEVEL 5");
    EXPECT_TRUE(level->isScaleTweenEnded);
    EXPECT_NEAR(level->transform().localScale().x, 1.0f, 1e-3f);

    // The longest location, then a shorter one: the elements stay, the spare ones hide.
    const ink::LocationSettings& locations = *ink::LevelManager::Instance()->LocationSettings();
    int longest = 0, shorter = -1;
    for (int i = 1; i < 6; ++i)
        if (locations.LocationByIndex(i).LocationLevels.size() >
            locations.LocationByIndex(longest).LocationLevels.size())
            longest = i;
    for (int i = 0; i < 6 && shorter < 0; ++i)
        if (locations.LocationByIndex(i).LocationLevels.size() <
            locations.LocationByIndex(longest).LocationLevels.size())
            shorter = i;
    ASSERT_GE(shorter, 0);
    auto* row = menu->gameObject().GetComponentInChildren<ink::LocationProgressUiController>();
    stats.SetCurrentLocationLevelIndex(0);
    stats.SetCurrentLocationIndex(longest);
    row->Show();
    const std::size_t made = row->createdElements.size();
    EXPECT_EQ(made, locations.LocationByIndex(longest).LocationLevels.size());
    stats.SetCurrentLocationIndex(shorter);
    row->Show();
    ASSERT_EQ(row->createdElements.size(), made);
    const std::size_t shown = locations.LocationByIndex(shorter).LocationLevels.size();
    for (std::size_t i = 0; i < made; ++i)
        EXPECT_EQ(row->createdElements[i]->gameObject().activeSelf(), i < shown) << i;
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
