// Weapons in the match: the scored drawing arms the player, the bot is armed on a timer, a tap
// changes nothing, a revive keeps the player's weapon and a dead fighter's weapon stops.
#include <gtest/gtest.h>

#include <vector>

#include "FlowFixture.h"
#include "content/screens/GameCanvasScreen.h"
#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"
#include "src/drawing/WeaponCreateModule.h"
#include "src/fighters/EnemyCharacter.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/fighters/Weapon.h"
#include "src/fighters/WeaponController.h"
#include "src/ui/GameCanvas.h"
#include "src/ui/ScreensManager.h"

namespace flowtest {
namespace {

using ink::MatchStates;

class LevelWeaponsTest : public FlowTest {
protected:
    void Fight(const ink::LocationSettings& locations = OneLocation({"Default"})) {
        // The match's screen: it shows the template to draw when the match starts and scores
        // each finished stroke.
        ink::RegisterGameCanvasScreen();
        scene().CreateObject("ScreensManager")->AddComponent<ink::ScreensManager>()->screens = {"GameCanvas"};
        game = StartGame(locations);
        game->gameSettings.perfectWeaponPercent = 0.95f;
        PlayToFight();
        ink::ScreensManager::Instance()->ShowScreen<ink::GameCanvas>();
        RealSeconds(0.5f);  // the show motion moves the panel; let it settle
        ASSERT_EQ(level()->MatchState(), MatchStates::Match);
    }
    static ink::Weapon* Held(ink::Character* fighter) {
        return fighter ? fighter->weaponController->CurrentWeapon() : nullptr;
    }
    // What the drawer hands the module at the end of a stroke, then the score applied.
    void Draw(float score) {
        level()->WeaponCreateModule()->CreateWeaponFromPoints({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
        level()->ApplyDrawWeapon(score);
    }
    ink::GameManager* game = nullptr;
};

TEST_F(LevelWeaponsTest, TheScoreArmsThePlayerAndAddsItsForce) {
    Fight();
    struct Case {
        float score;
        bool readyMade;
    };
    const Case cases[] = {{0.5f, false}, {0.97f, true}, {0.2f, false}};
    ink::PlayerCharacter* player = level()->Player();
    ASSERT_NE(level()->CurrentGestureInfo(), nullptr);
    const float base = player->startSkillForce;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        eng::Ref<ink::Weapon> before = Held(player);
        Draw(c.score);
        Frames(1);
        ink::Weapon* weapon = Held(player);
        ASSERT_NE(weapon, nullptr);
        EXPECT_FALSE(before) << "the old weapon goes";
        EXPECT_EQ(weapon->Character(), player);
        EXPECT_TRUE(weapon->isActive);
        EXPECT_EQ(weapon->gameObject().layer(), ink::WeaponController::kPlayerWeaponLayer);
        // The ready-made weapon carries its Weapon below its root; a drawn one is a tube.
        EXPECT_EQ(weapon->gameObject().name() == "Blade", c.readyMade);
        EXPECT_EQ(weapon->tubeGenerator.Get() != nullptr, !c.readyMade);
        EXPECT_FLOAT_EQ(player->SkillsInfo().ForceModificator,
                        base + game->gameSettings.perfectWeaponMaxAdditionalForce * c.score);
    }
}

TEST_F(LevelWeaponsTest, TheBotIsArmedAtTheStartAndRearmedOnTime) {
    Fight();
    eng::Ref<ink::Weapon> first = Held(level()->Enemy());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Character(), level()->Enemy());
    EXPECT_EQ(first->gameObject().layer(), ink::WeaponController::kEnemyWeaponLayer);
    const float due = level()->TimeToUpdateBotWeapon();
    RealSeconds(due - 0.5f);
    EXPECT_EQ(Held(level()->Enemy()), first.Get());
    RealSeconds(1.0f);
    ink::Weapon* second = Held(level()->Enemy());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.Get());
    EXPECT_FALSE(first) << "the replaced weapon is destroyed";
    // Never the player's: the player's weapons come only from drawings.
    EXPECT_EQ(Held(level()->Player()), nullptr);
}

TEST_F(LevelWeaponsTest, ATapIsNotGradedAndKeepsTheWeapon) {
    Fight();
    Draw(0.5f);
    Frames(1);
    eng::Ref<ink::Weapon> held = Held(level()->Player());
    ASSERT_TRUE(held);
    int graded = 0;
    level()->OnStoppedDrawing.Subscribe([&](eng::LineRenderer*) { ++graded; });
    auto& bus = ink::EventsManager::Instance();
    // A press and release in one frame, and a press held still for a few frames.
    bus.Send(ink::EventKeys::GameStartDrawing);
    bus.Send(ink::EventKeys::GameStopDrawing);
    input().Press({300, 300});
    bus.Send(ink::EventKeys::GameStartDrawing);
    Frames(3);
    bus.Send(ink::EventKeys::GameStopDrawing);
    input().Release();
    Frames(1);
    EXPECT_EQ(graded, 0);
    EXPECT_EQ(Held(level()->Player()), held.Get());

    // A real stroke is handed on.
    input().Press({300, 300});
    bus.Send(ink::EventKeys::GameStartDrawing);
    Frames(1);
    input().Move({600, 500});
    Frames(1);
    bus.Send(ink::EventKeys::GameStopDrawing);
    EXPECT_EQ(graded, 1);
}

TEST_F(LevelWeaponsTest, AReviveKeepsACopyOfThePlayersWeapon) {
    Fight();
    Draw(0.5f);
    Frames(1);
    eng::Ref<ink::Weapon> old = Held(level()->Player());
    ASSERT_TRUE(old);
    const glm::vec3 scale = old->transform().localScale();
    level()->Player()->Kill();
    EXPECT_FALSE(old->isActive);
    level()->ReviveAnswer(true);
    Frames(1);
    ink::Weapon* kept = Held(level()->Player());
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, old.Get());
    EXPECT_FALSE(old);
    EXPECT_EQ(kept->Character(), level()->Player());
    EXPECT_TRUE(kept->isActive);
    EXPECT_EQ(kept->transform().localScale(), scale) << "shrunk once, not twice";
    ASSERT_NE(kept->splineComputer.Get(), nullptr);
    EXPECT_EQ(kept->splineComputer->pointCount(), 3);
    EXPECT_NE(Held(level()->Enemy()), nullptr);
}

TEST_F(LevelWeaponsTest, ADeadFightersWeaponStops) {
    Fight();
    ink::Weapon* botWeapon = Held(level()->Enemy());
    ASSERT_NE(botWeapon, nullptr);
    level()->Enemy()->Kill();
    EXPECT_FALSE(botWeapon->isActive);
}

}  // namespace
}  // namespace flowtest
