// The real game headless: drawn weapons in the fighters' spinning arms reach the other fighter,
// and an accepted hit pushes it along the arena.
#include <gtest/gtest.h>

#include <vector>

#include "content/MainScene.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Random.h"
#include "engine/platform/Reachability.h"
#include "engine/save/SaveFiles.h"
#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"
#include "src/drawing/WeaponCreateModule.h"
#include "src/fighters/EnemyCharacter.h"
#include "src/fighters/Example.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/fighters/Weapon.h"
#include "src/fighters/WeaponController.h"
#include "src/game/GameManager.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "support/TestEngine.h"

namespace {

class MatchHitsTest : public test::EngineTest {
protected:
    MatchHitsTest() {
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(dir.path());
        eng::Analytics::ResetForTests();
        eng::Reachability::SetOffline(false);
    }
    ~MatchHitsTest() override {
        eng::Analytics::ResetForTests();
        eng::SaveFiles::ResetForTests();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f)); }
    test::TempDir dir;
};

TEST_F(MatchHitsTest, DrawnWeaponsHitAndPushTheOtherFighter) {
    eng::Random::Seed(11);
    ink::RegisterContent();
    ASSERT_TRUE(ink::CheckGameData());
    ink::BuildMainScene();
    Frames(1);
    auto* game = ink::GameManager::Instance();
    game->StartMatch();
    Seconds(game->gameSettings.waitOpponentDuration + 0.2f);
    ink::Level* level = ink::LevelManager::Instance()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->MatchState(), ink::MatchStates::WaitDraw);
    auto& bus = ink::EventsManager::Instance();
    bus.Send(ink::EventKeys::GameStartDrawing);
    bus.Send(ink::EventKeys::GameStopDrawing);
    Seconds(1.6f);
    ASSERT_EQ(level->MatchState(), ink::MatchStates::Match);
    // A stroke drawn across the panel, scored halfway: a drawn tube, not the ready-made weapon.
    // Across the panel is across the fighter too, unless the hand turns it into the arm's plane.
    level->WeaponCreateModule()->CreateWeaponFromPoints({{0, 0, 0}, {-1.5f, 0.3f, 0}, {-3, 0, 0}});
    level->ApplyDrawWeapon(0.5f);

    // An accepted hit restarts the weapon's cooldown.
    eng::Ref<ink::Weapon> weapon = level->Player()->weaponController->CurrentWeapon();
    ASSERT_TRUE(weapon);
    int hits = 0;
    float cooldown = weapon->hitTime;
    eng::Ref<ink::EnemyCharacter> bot = level->Enemy();
    bus.Send(ink::EventKeys::GameStartDraggingRight);
    for (int frame = 0; frame < 20 * 60 && level->MatchState() == ink::MatchStates::Match; ++frame) {
        Frames(1);
        if (weapon && weapon->hitTime > cooldown) ++hits;
        cooldown = weapon ? weapon->hitTime.value() : 0.0f;
    }
    bus.Send(ink::EventKeys::GameStopDraggingRight);

    // Walking into the bot, the player's weapon knocks it back, out of the arena behind it.
    EXPECT_GT(hits, 0);
    ASSERT_EQ(level->MatchState(), ink::MatchStates::Finish);
    EXPECT_TRUE(game->LastGameOverData().isWin);
    ASSERT_TRUE(bot);
    EXPECT_GT(bot->example->mainBody->position().z, level->enemyStartPoint->transform().position().z + 1.0f);
}

}  // namespace
