/*
 * Lets weapon tests run without real contacts. The base class points MatchContext at its own
 * settings, game state and counters; MakeFighter and MakeWeapon then set up who holds what, and
 * ContactWith makes the collision that a test hands to the weapon. The outcome is read from the
 * counters, from the target's rigidbody or from its character.
 */
#pragma once
// Two small fighters for weapon tests: each a Character with a box body marked as its own, a push
// receiver (the ragdoll's main body) and a hand with a weapon controller.
#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "src/drawing/MatchContext.h"
#include "src/fighters/Character.h"
#include "src/fighters/CharacterCollision.h"
#include "src/fighters/Example.h"
#include "src/fighters/IDamaged.h"
#include "src/fighters/Weapon.h"
#include "src/fighters/WeaponController.h"
#include "support/TestEngine.h"

namespace weapons_test {

// Plain pointers into the scene, which owns the objects; a copy refers to the same fighter.
struct Fighter {
    ink::Character* character = nullptr;
    // The object to pass to ContactWith: it has the collider and the mark that ties it to the
    // character.
    eng::GameObject* body = nullptr;
    eng::Rigidbody* rigidbody = nullptr;
    eng::GameObject* hand = nullptr;
    ink::WeaponController* controller = nullptr;
};

// Counts what a breakable is asked.
class Breakable : public eng::Component, public ink::IDamaged {
public:
    ENG_COMPONENT(Breakable)
    int tries = 0;
    // Counts requests only; nothing is destroyed, so one object can be hit repeatedly.
    void TryDamage() override { ++tries; }
};

class WeaponTestBase : public test::EngineTest {
protected:
    // Turns force into speed and back: a push of 250 gives a resting body 250 / 50 = 5 units per
    // second.
    static constexpr float kBodyMass = 50.0f;

    WeaponTestBase() {
        settings.fightSettings.playerMinHitForce = 250.0f;
        settings.fightSettings.enemyMinHitForce = 200.0f;
        settings.fightSettings.hardHitForce = 400.0f;
        settings.fightSettings.hardHitTimeScale = 0.1f;
        settings.fightSettings.hardHitTimeScaleTime = 3.0f;
        // Hands out the address of the member, so a test may change a setting after the fighters
        // exist and the next read sees it.
        ink::MatchContext::SetSettingsSource([this] { return &settings; });
        ink::MatchContext::SetGameStateSource([this] { return state; });
        // The hits counter is really a count of particle requests, which the tests take as the
        // number of pushes that landed.
        ink::MatchContext::SetHitParticle([this](const glm::vec3& p) {
            ++hits;
            lastHitPoint = p;
        });
        ink::MatchContext::SetVibrate([this] { ++vibrations; });
    }

    // A fighter whose maximum hit force is force (its minimum comes from the settings).
    Fighter MakeFighter(bool player, const glm::vec3& at, float force) {
        Fighter f;
        auto* root = scene().CreateObject(player ? "Player" : "Bot");
        f.character = root->AddComponent<ink::Character>();
        // The side selects the minimum hit force, 250 for the player and 200 for the enemy, and
        // the direction in which its weapons push.
        f.character->characterType = player ? ink::CharacterType::Player : ink::CharacterType::Enemy;
        f.body = scene().CreateObject("Body", &root->transform());
        f.body->transform().SetPosition(at);
        f.rigidbody = f.body->AddComponent<eng::Rigidbody>();
        // Without gravity the velocity comes from the push alone, so tests can expect y to stay at
        // 0.
        f.rigidbody->SetUseGravity(false);
        f.rigidbody->SetMass(kBodyMass);
        f.body->AddComponent<eng::BoxCollider>()->SetSize(glm::vec3(0.5f));
        f.body->AddComponent<ink::CharacterCollision>()->Init(f.character);
        {
            test::LogCatcher quiet;  // a bare ragdoll complains that it cannot balance
            root->AddComponent<ink::Example>()->mainBody = f.rigidbody;
        }
        auto info = std::make_shared<ink::CharacterInitInfo>();
        info->StartHealth = 100.0f;
        f.character->Init(info);
        ink::CharacterSkillsInfo skills;
        // This is the base of the maximum force; AddSkillForce adds on top, so 250 with a bonus of
        // 150 gives 400.
        skills.ForceModificator = force;
        f.character->ApplySkills(skills);
        f.hand = scene().CreateObject("Hand", &root->transform());
        f.hand->transform().SetPosition(at + glm::vec3(0, 1, 0));
        f.controller = root->AddComponent<ink::WeaponController>();
        f.controller->weaponParent = f.hand;
        f.controller->Init(f.character);
        return f;
    }

    // A bare weapon held by owner (no mesh: its contacts are handed to it directly).
    ink::Weapon* MakeWeapon(const Fighter& owner, const std::string& name = "Weapon") {
        auto* w = scene().CreateObject(name)->AddComponent<ink::Weapon>();
        // A second weapon for the same owner replaces the first, which the swap destroys; the
        // earlier pointer must not be used afterwards.
        owner.controller->SetWeapon(w);
        return w;
    }

    // Fills in one contact point and no other contact data. The default point suits tests that do
    // not check where the particle goes.
    static eng::Collision ContactWith(eng::GameObject& touched, const glm::vec3& point = {0, 1, 0}) {
        eng::Collision c;
        c.collider = touched.GetComponent<eng::Collider>();
        c.gameObject = &touched;
        c.transform = &touched.transform();
        eng::ContactPoint contact;
        contact.point = point;
        c.contacts.push_back(contact);
        return c;
    }

    ink::GameSettings settings;
    ink::GameStates state = ink::GameStates::Match;
    int hits = 0;
    int vibrations = 0;
    glm::vec3 lastHitPoint{0.0f};
};

}  // namespace weapons_test
