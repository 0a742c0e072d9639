// The screens the game flow shows and hides: the menu at start-up, the wait and no-internet popups
// around the start button, the game canvas at the end of a match.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FlowFixture.h"
#include "content/screens/MenuCanvasScreen.h"
#include "content/screens/ScreensManagerPrefab.h"
#include "content/screens/UniversalScreenPrefab.h"
#include "engine/platform/Reachability.h"
#include "src/game/StatisticsManager.h"
#include "src/game/TextSettings.h"
#include "src/ui/MenuCanvas.h"
#include "src/ui/NoInternetPopup.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/UiManager.h"
#include "src/ui/WaitPopup.h"
#include "ui/StandInScreens.h"

namespace flowtest {
namespace {

using ink::GameStates;

using ink::MenuCanvas;
using standin::GameCanvas;

// Goes through start-up, the start button and the end of a match and checks which screens are
// showing. The fixture registers the screen prefabs; Start then builds the managers, puts this
// text in as the search caption and runs one frame, in which the UI manager appears and shows the
// menu. The tests ask Shown after a step, and it treats a screen that is already hiding as gone.
constexpr const char* kSearching = "Looking for a rival...";

class FlowScreensTest : public FlowTest {
protected:
    FlowScreensTest() {
        ink::RegisterScreensManagerPrefab();  // the authored popups
        ink::RegisterMenuCanvasScreen();
        ink::RegisterUniversalScreenPrefab();
        standin::RegisterScreen<GameCanvas>();
        screens = ink::ScreensManager::Instance();
        screens->screens.push_back("GameCanvas");
    }
    ink::GameManager* Start(const ink::LocationSettings& locations = DefaultLocations()) {
        ink::GameManager* game = MakeManagers(locations);
        auto texts = std::make_shared<ink::TextSettings>();
        texts->SearchOpponent = kSearching;
        game->textSettings = texts;
        Frames(1);
        return game;
    }
    // Visible and not on its way out.
    template <typename S>
    bool Shown() {
        // A screen on its way out can still be active while it holds a hide callback, so IsActive
        // alone would report it as shown. A null from GetScreen counts as not shown.
        S* screen = screens->GetScreen<S>();
        return screen && screen->IsActive() && !screen->hideScreenCallback;
    }

    ink::ScreensManager* screens = nullptr;
};

TEST_F(FlowScreensTest, StartUpBringsTheUiManagerWhichShowsTheMenu) {
    MakeManagers();
    EXPECT_EQ(ink::UiManager::InstanceIfCreated(), nullptr);
    Frames(1);
    EXPECT_NE(ink::UiManager::InstanceIfCreated(), nullptr);
    EXPECT_NE(screens->GetCurrentScreen<MenuCanvas>(), nullptr);
    EXPECT_TRUE(Shown<MenuCanvas>());
}

struct StartCase {
    const char* name;
    const char* level;
    bool offline;
    bool noInternet, wait, menu;  // shown right after the press
};

class StartButtonTest : public FlowScreensTest, public ::testing::WithParamInterface<StartCase> {};

// The connection is set after Start, so the menu is already up, and the first checks run before
// any frame passes. Offline, the press raises the popup and the game stays in Menu. Online, it
// reaches Match once the wait is over, and so does the bonus level, which shows no wait popup.
TEST_P(StartButtonTest, ShowsThePopupsOfTheConnectionAndTheLevel) {
    const StartCase& c = GetParam();
    ink::GameManager* game = Start(OneLocation({c.level}));
    eng::Reachability::SetOffline(c.offline);
    game->StartMatch();
    EXPECT_EQ(Shown<ink::NoInternetPopup>(), c.noInternet);
    EXPECT_EQ(Shown<ink::WaitPopup>(), c.wait);
    EXPECT_EQ(Shown<MenuCanvas>(), c.menu);
    if (c.wait) {
        EXPECT_EQ(screens->GetScreen<ink::WaitPopup>()->text->text(), kSearching);
    }

    RealSeconds(game->gameSettings.waitOpponentDuration + 0.5f);
    EXPECT_EQ(game->GameState(), c.offline ? GameStates::Menu : GameStates::Match);
    EXPECT_FALSE(Shown<ink::WaitPopup>()) << "the match start takes the wait popup away";
    if (!c.offline) return;
    EXPECT_TRUE(Shown<MenuCanvas>());
    EXPECT_TRUE(Shown<ink::NoInternetPopup>());
    // The connection has to be back before the second press, because that press is what should
    // clear the popup; the 0.3 seconds give it time to start hiding.
    eng::Reachability::SetOffline(false);
    game->StartMatch();
    RealSeconds(0.3f);
    EXPECT_FALSE(Shown<ink::NoInternetPopup>()) << "back online, the popup goes";
}

INSTANTIATE_TEST_SUITE_P(Starts, StartButtonTest,
                         ::testing::Values(StartCase{"offline", "Default", true, true, false, true},
                                           StartCase{"default", "Default", false, false, true, false},
                                           StartCase{"bonus", "Bonus", false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowScreensTest, TheEndOfAMatchTakesTheGameCanvasAway) {
    ink::StatisticsManager::Instance().SetPlayerWinsCount(1);  // past the tutorial popup
    Start();
    PlayToFight();
    ASSERT_TRUE(Shown<GameCanvas>());
    // No frame follows this call, so the canvas must be gone or on its way out by the time
    // FinishLevel returns.
    level()->FinishLevel(true);
    EXPECT_FALSE(Shown<GameCanvas>());
}

}  // namespace
}  // namespace flowtest
