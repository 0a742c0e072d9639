// The match's revive offer goes through the revive popup: its answer ends or continues the match,
// and an answer that comes after the level is gone does nothing.
#include <gtest/gtest.h>

#include <memory>

#include "content/screens/RevivePopupScreen.h"
#include "game/FlowFixture.h"
#include "src/core/TimeManager.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/services/AdvertisementManager.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/results/RevivePopup.h"
#include "ui/StandInScreens.h"

namespace flowtest {
namespace {

using ink::MatchStates;

class ReviveOfferTest : public FlowTest {
protected:
    // Brings the match to the moment the tests start from: the player killed, the popup active and
    // the offer open. Both screens are registered before the ScreensManager names them, and the
    // advertisement is set before the popup can ask for one.
    void Fight() {
        standin::RegisterScreen<standin::GameCanvas>();
        ink::RegisterRevivePopupScreen();
        {
            eng::Scene::BuildScope scope(scene());
            auto* m = scene().CreateObject("ScreensManager")->AddComponent<ink::ScreensManager>();
            m->screens = {"GameCanvas", "RevivePopup"};
        }
        // Every video is watched at once.
        ink::AdvertisementManager::Instance()->SetAdvertisement(std::make_unique<ink::DummyAdvertisement>());
        game = StartGame(OneLocation({"Default", "Default"}));
        PlayToFight();
        ASSERT_EQ(level()->MatchState(), MatchStates::Match);
        level()->Player()->Kill();
        popup = ink::ScreensManager::Instance()->GetCurrentScreen<ink::RevivePopup>();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->IsActive());
        ASSERT_TRUE(level()->IsReviveOffered());
    }
    // Both are null until Fight fills them. The popup is not part of the level object: the last
    // test still reads it after that object is destroyed.
    ink::GameManager* game = nullptr;
    ink::RevivePopup* popup = nullptr;
};

TEST_F(ReviveOfferTest, SkippingTheOfferLosesTheMatch) {
    Fight();
    RealSeconds(0.5f);
    EXPECT_EQ(level()->MatchState(), MatchStates::Match) << "the fall stands while the offer is open";
    // The skip button comes after two waits in a row, so both are added up, with 0.2 s to spare.
    RealSeconds(popup->delayToShowSkipButton + popup->timeToShowSkipButton + 0.2f);
    popup->skipButton->Click();
    EXPECT_EQ(level()->MatchState(), MatchStates::Finish);
    EXPECT_FALSE(game->LastGameOverData().isWin);
}

TEST_F(ReviveOfferTest, AWatchedVideoRevivesThePlayerOnTheGameCanvas) {
    Fight();
    popup->claimButton->Click();
    // The advertisement answers within the click, so no frame has to pass before these checks.
    EXPECT_TRUE(level()->IsPlayerRevived());
    EXPECT_EQ(level()->MatchState(), MatchStates::Match);
    EXPECT_NE(ink::ScreensManager::Instance()->GetCurrentScreen<standin::GameCanvas>(), nullptr);
}

TEST_F(ReviveOfferTest, AnAnswerAfterTheLevelIsGoneDoesNothing) {
    Fight();
    scene().Destroy(&level()->gameObject());
    Frames(1);
    ASSERT_EQ(level(), nullptr);
    RealSeconds(popup->timeToAutoHidePopup + 0.5f);  // the offer runs out and answers no
    EXPECT_FALSE(popup->IsActive());
    // The same "no" finishes the match while the level lives, as the skip test shows. Here it must
    // leave the game state alone.
    EXPECT_EQ(game->GameState(), ink::GameStates::Match);
    EXPECT_FLOAT_EQ(ink::TimeManager::timeScale(), 1.0f);
}

}  // namespace
}  // namespace flowtest
