// A fighter's health, death, skills and stun.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/Rigidbody.h"
#include "src/fighters/CharacterMovement.h"
#include "src/fighters/EnemyCharacter.h"
#include "src/fighters/EnemyInitInfo.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/game/Level.h"
#include "support/TestEngine.h"

namespace {

using ink::Character;

// A fighter without a ragdoll: a body, its movement and the fighter, inside a level.
class CharacterTest : public test::EngineTest {
protected:
    template <typename FighterT = ink::EnemyCharacter>
    FighterT* MakeFighter(ink::CharacterType type = ink::CharacterType::Enemy, float health = 100.0f) {
        if (!level) level = scene().CreateObject("Level")->AddComponent<ink::Level>();
        eng::GameObject* root = scene().CreateObject("Fighter", &level->transform());
        body = root->AddComponent<eng::Rigidbody>();
        body->SetUseGravity(false);
        auto* movement = root->AddComponent<ink::CharacterMovement>();
        movement->SetMoveableRB(body);
        auto* fighter = root->AddComponent<FighterT>();
        fighter->characterType = type;
        fighter->characterMovement = movement;
        auto info = std::make_shared<ink::EnemyInitInfo>();
        info->StartHealth = health;
        fighter->Init(info);
        ink::CharacterSkillsInfo skills;
        skills.SpeedModificator = 2.0f;
        skills.ForceModificator = 300.0f;
        fighter->ApplySkills(skills);
        fighter->OnCharacterKilled.Subscribe([this](Character&) { ++kills; });
        fighter->OnHealthChanged.Subscribe([this] { ++healthChanges; });
        return fighter;
    }

    ink::Level* level = nullptr;
    eng::Rigidbody* body = nullptr;
    int kills = 0;
    int healthChanges = 0;
};

TEST_F(CharacterTest, HealthChangesAndDiesOnceAtZero) {
    struct Step {
        const char* what;
        float set;
        float health;
        int kills, changes;
    };
    const Step steps[] = {
        {"a hit", 60.0f, 60.0f, 0, 1},
        {"the same value", 60.0f, 60.0f, 0, 1},
        {"below zero", -5.0f, 0.0f, 1, 2},
        {"zero again", 0.0f, 0.0f, 1, 2},
        {"below zero again", -30.0f, 0.0f, 1, 2},
    };
    Character* fighter = MakeFighter();
    healthChanges = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        fighter->SetCurrentHealth(s.set);
        EXPECT_FLOAT_EQ(fighter->CurrentHealth(), s.health);
        EXPECT_EQ(kills, s.kills);
        EXPECT_EQ(healthChanges, s.changes);
    }
    EXPECT_TRUE(fighter->isDeath);
}

TEST_F(CharacterTest, KillAndHitOnADeadFighterDoNothing) {
    Character* fighter = MakeFighter();
    fighter->Kill();
    fighter->Kill();
    fighter->Hit(10.0f);
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(fighter->CurrentHealth(), 0.0f);
}

TEST_F(CharacterTest, DeathFreesTheBodyAndStopsTheWalk) {
    Character* fighter = MakeFighter();
    body->SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
    fighter->CharacterMovement()->speed = 2.0f;
    fighter->Kill();
    EXPECT_EQ(body->constraints(), eng::RigidbodyConstraints::None);
    EXPECT_FLOAT_EQ(fighter->CharacterMovement()->speed, 0.0f);
}

TEST_F(CharacterTest, ASecondForceBonusReplacesTheFirst) {
    Character* fighter = MakeFighter();
    fighter->AddSkillForce(100.0f);
    fighter->AddSkillForce(40.0f);
    EXPECT_FLOAT_EQ(fighter->SkillsInfo().ForceModificator, 340.0f);
    EXPECT_FLOAT_EQ(fighter->startSkillForce, 300.0f);
}

TEST_F(CharacterTest, AStunnedBotStandsStillUntilTheStunEnds) {
    auto* bot = MakeFighter();
    level->ChangeMatchState(ink::MatchStates::Match);
    Frames(5);
    EXPECT_NEAR(body->velocity().z, -2.0f, 1e-3f);  // walking towards the player
    bot->AddHitForce({0.0f, 0.0f, 1.0f}, 0.0f, 1.0f, false);
    for (int i = 0; i < 55; ++i) {
        Frames(1);
        ASSERT_NEAR(body->velocity().z, 0.0f, 1e-3f) << "frame " << i;
    }
    Frames(10);
    EXPECT_NEAR(body->velocity().z, -2.0f, 1e-3f);
}

TEST_F(CharacterTest, OutsideTheFightTheBotDoesNotWalk) {
    MakeFighter();
    level->ChangeMatchState(ink::MatchStates::PreMatch);
    Frames(5);
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-3f);
}

TEST_F(CharacterTest, FightersFaceEachOtherAndWalkOppositeWays) {
    auto* player = MakeFighter<ink::PlayerCharacter>(ink::CharacterType::Player);
    auto* bot = MakeFighter<ink::EnemyCharacter>(ink::CharacterType::Enemy);
    EXPECT_EQ(player->CharacterMovement()->Direction(), 1);
    EXPECT_EQ(bot->CharacterMovement()->Direction(), -1);
    const glm::vec3 botForward = bot->SpawnRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 playerForward = player->SpawnRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(botForward.z, -1.0f, 1e-5f);
    EXPECT_NEAR(playerForward.z, 1.0f, 1e-5f);
}

TEST_F(CharacterTest, ABotSetUpWithoutItsDifficultyIsReported) {
    test::LogCatcher log;
    eng::GameObject* root = scene().CreateObject("Bot");
    auto* bot = root->AddComponent<ink::EnemyCharacter>();
    auto info = std::make_shared<ink::CharacterInitInfo>();
    info->StartHealth = 50.0f;
    bot->Init(info);
    EXPECT_EQ(log.Count("without its bot difficulty"), 1);
    EXPECT_FLOAT_EQ(bot->CurrentHealth(), 50.0f);
}

}  // namespace
