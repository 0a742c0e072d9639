#include <gtest/gtest.h>

#include <string>

#include "content/screens/TutorPopupScreen.h"
#include "engine/save/SaveFiles.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiFixture.h"
#include "src/core/TimeManager.h"
#include "src/game/GameManager.h"
#include "src/game/StatisticsManager.h"
#include "src/ui/MenuCanvas.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/TutorPopup.h"
#include "src/ui/UiManager.h"
#include "ui/StandInScreens.h"

namespace {

using ink::GameStates;
using standin::GameCanvas;

class UiManagerTest : public uitest::UiTest {
protected:
    void SetUp() override {
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(dir.path());
        standin::RegisterScreen<ink::MenuCanvas>();
        standin::RegisterScreen<GameCanvas>();
        ink::RegisterTutorPopupScreen();
        {
            eng::Scene::BuildScope scope(scene());
            auto* m = scene().CreateObject("ScreensManager")->AddComponent<ink::ScreensManager>();
            m->screens = {"MenuCanvas", "GameCanvas", "TutorPopup"};  // no ShopController yet
            ui = scene().CreateObject("UiManager")->AddComponent<ink::UiManager>();
            ui->toShopDelayTime = 1.0f;
            ui->fromShopDelayTime = 0.5f;
        }
        screens = ink::ScreensManager::Instance();
        ASSERT_EQ(ink::UiManager::Instance(), ui);
        Frames(1);
    }
    void TearDown() override { eng::SaveFiles::ResetForTests(); }

    // Raises the game's own event instead of calling the manager, so its subscription is tested
    // too. The old state is taken from the manager, which keeps the two arguments consistent from
    // one call to the next.
    void Enter(GameStates state) {
        ink::GameManager::GameStateChangedEvent().Invoke(ui->currentGameState, state);
    }
    std::string Current() const {
        ink::ScreenBase* s = screens->currentScreen.Get();
        // A screen on its way out counts as gone.
        return s && s->IsActive() && !s->hideScreenCallback ? s->ScreenName() : "none";
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 1.9 s gives 114 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    test::TempDir dir;
    test::LogCatcher logs;
    ink::ScreensManager* screens = nullptr;
    ink::UiManager* ui = nullptr;
};

TEST_F(UiManagerTest, EachStateShowsItsScreenInTheSameFrame) {
    struct Case {
        GameStates from;
        int wins;
        GameStates to;
        const char* shown;
    };
    const Case cases[] = {
        {GameStates::Menu, 0, GameStates::Match, "TutorPopup"},
        {GameStates::Menu, 1, GameStates::Match, "GameCanvas"},
        {GameStates::Match, 1, GameStates::Menu, "MenuCanvas"},
        {GameStates::GameOver, 0, GameStates::Menu, "MenuCanvas"},
        {GameStates::Menu, 0, GameStates::Menu, "MenuCanvas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.from) << " -> " << static_cast<int>(c.to)
                                        << " with " << c.wins << " wins");
        Enter(c.from);
        // Set between the two changes, because the second one has to choose by it: a match entered
        // with 0 wins opens the tutorial, with 1 the match screen.
        ink::StatisticsManager::Instance().SetPlayerWinsCount(c.wins);
        Enter(c.to);
        EXPECT_EQ(Current(), c.shown);
        EXPECT_EQ(ui->currentGameState, c.to);
        Frames(20);  // the hides of the screens before finish
        EXPECT_EQ(Current(), c.shown);
    }
}

TEST_F(UiManagerTest, GameOverLeavesTheScreenToTheResultScreens) {
    // With wins on record the match opens its own screen and not the tutorial.
    ink::StatisticsManager::Instance().SetPlayerWinsCount(2);
    Enter(GameStates::Match);
    Enter(GameStates::GameOver);
    EXPECT_EQ(Current(), "GameCanvas");
    EXPECT_EQ(ui->currentGameState, GameStates::GameOver);
}

TEST_F(UiManagerTest, TheShopScreenComesAfterItsDelayInScaledTime) {
    Enter(GameStates::Menu);
    ink::TimeManager::SetTimeScale(0.5f);
    Enter(GameStates::Shop);
    EXPECT_EQ(Current(), "none") << "the menu goes at once";
    Seconds(1.9f);  // 0.95 scaled seconds
    EXPECT_EQ(logs.Count("Can't find screen ShopController"), 0);
    // 2.1 real seconds at half speed are 1.05 scaled ones, just past the shop's delay of 1.
    Seconds(0.2f);
    EXPECT_EQ(logs.Count("Can't find screen ShopController"), 1);
    EXPECT_EQ(ui->showScreenDelay, 0u);
    ink::TimeManager::SetTimeScale(1.0f);
}

TEST_F(UiManagerTest, LeavingTheShopSoonCancelsItAndTheMenuWaitsItsOwnDelay) {
    Enter(GameStates::Menu);
    Enter(GameStates::Shop);
    // Half of the shop's delay of 1 s, so its screen is still pending when the menu is entered.
    Seconds(0.5f);
    Enter(GameStates::Menu);
    EXPECT_EQ(Current(), "none") << "no menu in the frame the shop is left";
    Seconds(0.45f);
    EXPECT_EQ(Current(), "none");
    // Now 0.55 s since the shop was left, past the menu's delay of 0.5.
    Seconds(0.1f);
    EXPECT_EQ(Current(), "MenuCanvas");
    // Runs far beyond the moment the shop was due, so a delay that was not cancelled would show up
    // in the log.
    Seconds(2.0f);
    EXPECT_EQ(logs.Count("Can't find screen ShopController"), 0) << "the shop never showed";
    EXPECT_EQ(Current(), "MenuCanvas");
}

}  // namespace
