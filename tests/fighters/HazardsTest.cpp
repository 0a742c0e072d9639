// The arena's hazards: death zones, the pendulum, the cannon and breakable obstacles.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Analytics.h"
#include "engine/resources/Resources.h"
#include "engine/save/SaveFiles.h"
#include "src/economy/ShopManager.h"
#include "src/fighters/Cannon.h"
#include "src/fighters/CharacterCollision.h"
#include "src/fighters/CharacterMovement.h"
#include "src/fighters/CollisionManager.h"
#include "src/fighters/DamagedCurrencyObstacle.h"
#include "src/fighters/DamagedObstacle.h"
#include "src/fighters/DeathTrigger.h"
#include "src/fighters/EnemyCharacter.h"
#include "src/fighters/EnemyInitInfo.h"
#include "src/fighters/PendulumAddForce.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "support/TestEngine.h"

namespace {

class HazardsTest : public test::EngineTest {
protected:
    HazardsTest() {
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(dir.path());
        eng::Analytics::ResetForTests();
    }
    ~HazardsTest() override {
        eng::Analytics::ResetForTests();
        eng::SaveFiles::ResetForTests();
    }

    // A one-box fighter: a marked collider on a body, with its movement unless it should fall freely
    // (the movement sets the body's whole velocity every frame).
    ink::EnemyCharacter* Fighter(glm::vec3 position, bool gravity, bool walks = true) {
        eng::Scene::BuildScope scope(scene());
        eng::GameObject* root = scene().CreateObject("Fighter");
        root->transform().SetPosition(position);
        auto* body = root->AddComponent<eng::Rigidbody>();
        body->SetUseGravity(gravity);
        body->SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
        root->AddComponent<eng::BoxCollider>()->SetSize({0.4f, 1.0f, 0.4f});
        auto* fighter = root->AddComponent<ink::EnemyCharacter>();
        fighter->characterType = ink::CharacterType::Enemy;
        if (walks) {
            auto* movement = root->AddComponent<ink::CharacterMovement>();
            movement->SetMoveableRB(body);
            fighter->characterMovement = movement;
        }
        auto* markers = root->AddComponent<ink::CollisionManager>();
        fighter->collisionManager = markers;
        ink::CollisionManager::AddBodyMarkers(*root);
        auto info = std::make_shared<ink::EnemyInitInfo>();
        info->StartHealth = 100.0f;
        fighter->Init(info);
        fighter->OnCharacterKilled.Subscribe([this](ink::Character&) { ++kills; });
        return fighter;
    }
    eng::GameObject* StaticBox(const char* name, glm::vec3 position, glm::vec3 size, bool trigger) {
        eng::GameObject* box = scene().CreateObject(name);
        box->transform().SetPosition(position);
        auto* collider = box->AddComponent<eng::BoxCollider>();
        collider->SetSize(size);
        collider->SetIsTrigger(trigger);
        return box;
    }
    eng::GameObject* Ball(glm::vec3 position) {
        eng::GameObject* ball = scene().CreateObject("Ball");
        ball->transform().SetPosition(position);
        ball->AddComponent<eng::Rigidbody>();
        ball->AddComponent<eng::SphereCollider>()->SetRadius(0.2f);
        return ball;
    }

    test::TempDir dir;
    int kills = 0;
};

TEST_F(HazardsTest, ADeathZoneKillsAFighterThatFallsInOnce) {
    StaticBox("Abyss", {0.0f, -3.0f, 0.0f}, {10.0f, 1.0f, 10.0f}, true)->AddComponent<ink::DeathTrigger>();
    auto* fighter = Fighter({0.0f, 0.0f, 0.0f}, true, false);
    Ball({2.0f, 0.0f, 0.0f});  // unmarked things fall through unharmed
    Frames(90);
    EXPECT_TRUE(fighter->isDeath);
    EXPECT_EQ(kills, 1);

    // Back up and in again: already dead, nothing more happens.
    auto* body = fighter->GetComponent<eng::Rigidbody>();
    body->SetVelocity({0.0f, 0.0f, 0.0f});
    body->MovePosition({0.0f, 0.0f, 0.0f});
    Frames(90);
    EXPECT_EQ(kills, 1);
}

TEST_F(HazardsTest, ThePendulumKillsOnTouchAndFlingsTheBodyFourFramesLater) {
    auto* fighter = Fighter({0.0f, 0.0f, 0.0f}, false);
    auto* movementBody = fighter->CharacterMovement()->MoveableRB();
    eng::GameObject* blade = scene().CreateObject("Blade");
    blade->transform().SetPosition({-2.0f, 0.0f, 0.0f});
    auto* bladeBody = blade->AddComponent<eng::Rigidbody>();
    bladeBody->SetIsKinematic(true);
    blade->AddComponent<eng::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* pendulum = blade->AddComponent<ink::PendulumAddForce>();
    movementBody->SetConstraints(eng::RigidbodyConstraints::FreezePosition);

    int frame = 0;
    for (; frame < 120 && !fighter->isDeath; ++frame) {
        blade->transform().SetPosition(blade->transform().position() + glm::vec3(0.05f, 0.0f, 0.0f));
        Frames(1);
    }
    ASSERT_TRUE(fighter->isDeath) << "the blade never reached the fighter";
    EXPECT_EQ(kills, 1);
    EXPECT_NEAR(pendulum->dir.x, 1.0f, 1e-4f);
    // The push waits four frame ticks; until then the body keeps its constraints.
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_LE(fighter->inactiveTimer, 0.0f) << "tick " << i;
    }
    Frames(2);
    EXPECT_GT(fighter->inactiveTimer, 0.4f);
    EXPECT_EQ(movementBody->constraints(), eng::RigidbodyConstraints::None);
}

TEST_F(HazardsTest, AnObstacleBreaksOnItsFirstContactOnly) {
    struct Case {
        bool disable;
    };
    for (Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.disable ? "hidden when broken" : "stays when broken");
        eng::GameObject* crate = StaticBox("Crate", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, false);
        auto* obstacle = crate->AddComponent<ink::DamagedObstacle>();
        obstacle->shouldDisableAfterCollide = c.disable;
        eng::GameObject* ball = Ball({0.0f, 1.5f, 0.0f});
        Frames(60);
        EXPECT_TRUE(obstacle->isDamaged);
        EXPECT_EQ(crate->activeSelf(), !c.disable);
        scene().Destroy(crate);
        scene().Destroy(ball);
        Frames(1);
    }
}

TEST_F(HazardsTest, ACurrencyObstaclePaysOnceIntoTheBalanceAndTheLevelsTakings) {
    eng::Resources::RegisterTemplate("HazardsTest/Level", [](eng::Scene& s, eng::Transform* p) {
        eng::GameObject* root = s.CreateObject("Vault", p);
        auto* level = root->AddComponent<ink::Level>();
        level->hasEnemy = false;
        level->playerTemplate = "HazardsTest/Player";
        return root;
    });
    eng::Resources::RegisterTemplate("HazardsTest/Player", [](eng::Scene& s, eng::Transform* p) {
        eng::GameObject* root = s.CreateObject("Player", p);
        root->AddComponent<ink::PlayerCharacter>();
        return root;
    });
    auto* levels = scene().CreateObject("LevelManager")->AddComponent<ink::LevelManager>();
    auto locations = std::make_shared<ink::LocationSettings>();
    ink::LocationInfo location;
    ink::LevelInfo info;
    info.LevelTemplate = "HazardsTest/Level";
    location.LocationLevels.push_back(info);
    locations->_locationInfos.push_back(location);
    levels->locationSettings = locations;
    ink::LevelManager::Instance()->CreateLevel();
    ASSERT_NE(levels->CurrentLevel(), nullptr);

    eng::GameObject* crate = scene().CreateObject("Chest");
    auto* obstacle = crate->AddComponent<ink::DamagedCurrencyObstacle>();
    obstacle->rewardInfo = ink::CurrencyRewardInfo(ink::CurrencyType::Gems, 7);
    int heard = 0;
    ink::ShopManager::Instance()->OnCurrencyValueChanged.Subscribe(
        [&](ink::CurrencyType, int, int) { ++heard; });
    obstacle->TryDamage();
    obstacle->TryDamage();
    EXPECT_EQ(ink::ShopManager::Instance()->GetCurrencyCount(ink::CurrencyType::Gems), 7);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(levels->CurrentLevel()->GetCollectedValues().GemsValue, 7);
    EXPECT_EQ(levels->CurrentLevel()->GetCollectedValues().CoinsValue, 0);
}

TEST_F(HazardsTest, ACannonFiresAtOnceAndThenEveryFireRateSeconds) {
    int balls = 0;
    eng::Resources::RegisterTemplate("HazardsTest/Ball", [&balls](eng::Scene& s, eng::Transform* p) {
        ++balls;
        eng::GameObject* ball = s.CreateObject("Cannonball", p);
        ball->AddComponent<eng::Rigidbody>()->SetUseGravity(false);
        ball->AddComponent<eng::SphereCollider>()->SetRadius(0.1f);
        return ball;
    });
    struct Case {
        float fireRate;
        int frames;
        int shots;
    };
    // 1/60 s frames: a rate of 0 shoots every frame; a rate of 0.5 s at frames 1, 31 and 61.
    for (Case c : {Case{0.0f, 10, 10}, Case{0.5f, 61, 3}}) {
        SCOPED_TRACE(c.fireRate);
        balls = 0;
        eng::GameObject* cannon = scene().CreateObject("Cannon");
        eng::GameObject* muzzle = scene().CreateObject("Muzzle", &cannon->transform());
        muzzle->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
        auto* gun = cannon->AddComponent<ink::Cannon>();
        gun->fireRate = c.fireRate;
        gun->spawnPoint = muzzle;
        gun->yadroTemplate = "HazardsTest/Ball";
        gun->yadroForce = 2.0f;
        Frames(c.frames);
        EXPECT_EQ(balls, c.shots);
        scene().Destroy(cannon);
        Frames(1);
    }
    // The ball leaves along the muzzle's forward, pushed by yadroForce.
    const auto* ball = scene().Find("Cannonball");
    ASSERT_NE(ball, nullptr);
    EXPECT_GT(ball->GetComponent<eng::Rigidbody>()->velocity().z, 0.5f);
}

TEST_F(HazardsTest, ACannonWithoutItsBallSaysSoOnceAndGoesOn) {
    test::LogCatcher log;
    auto* gun = scene().CreateObject("Cannon")->AddComponent<ink::Cannon>();
    gun->fireRate = 0.0f;
    gun->yadroTemplate = "HazardsTest/NoSuchBall";
    Frames(10);
    EXPECT_EQ(log.Count("has no cannonball template"), 1);
}

}  // namespace
