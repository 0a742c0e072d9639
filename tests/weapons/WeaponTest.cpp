/*
 * Checks what a weapon does on touching something: pushing a fighter, breaking a breakable and
 * slowing the match on a hard hit. Contacts are passed directly to OnCollisionEnter or
 * OnTriggerEnter, so a test controls exactly when they happen. WeaponTest supplies a player and a
 * bot; HardHitTest raises the player's force until its hits cross the hard-hit limit. Timing
 * matters throughout, because the hit cooldown follows game time while the slow motion lasts real
 * seconds.
 */
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "src/game/Accessibility.h"
#include "weapons/WeaponFixture.h"

namespace {

using weapons_test::Breakable;
using weapons_test::Fighter;

class WeaponTest : public weapons_test::WeaponTestBase {
protected:
    WeaponTest() {
        player = MakeFighter(true, {0, 0, 0}, 250.0f);
        // The bot stands 2 units along +z, so the player's push drives it away, and the small
        // bodies start well apart.
        bot = MakeFighter(false, {0, 0, 2}, 200.0f);
    }
    // The push a body got, as the velocity after the next physics steps.
    glm::vec3 VelocityAfterPush(const Fighter& f) {
        // The push shows in the velocity only after physics has stepped. Velocity left from an
        // earlier push would count too, so tests that push repeatedly clear it first.
        Frames(3);
        return f.rigidbody->velocity();
    }
    Fighter player, bot;
};

TEST_F(WeaponTest, SecondContactWithinTheCooldownDoesNotPush) {
    ink::Weapon* sword = MakeWeapon(player);
    sword->hitRate = 1.0f;
    sword->OnCollisionEnter(ContactWith(*bot.body, {0.1f, 1.2f, 1.9f}));
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(vibrations, 1);
    EXPECT_EQ(lastHitPoint, glm::vec3(0.1f, 1.2f, 1.9f)) << "the particle goes to the first contact point";
    EXPECT_FLOAT_EQ(bot.character->inactiveTimer, 1.0f) << "a push stuns for one second";

    Frames(30);  // half a second
    sword->OnCollisionEnter(ContactWith(*bot.body));
    EXPECT_EQ(hits, 1);
    Frames(36);  // past the second
    // This is 66 frames, or 1.1 seconds, after the first hit but only 0.6 after the refused one.
    // It lands, so a refused contact does not restart the cooldown.
    sword->OnCollisionEnter(ContactWith(*bot.body));
    EXPECT_EQ(hits, 2);
}

TEST_F(WeaponTest, CooldownRunsOnGameTime) {
    ink::Weapon* sword = MakeWeapon(player);
    sword->OnCollisionEnter(ContactWith(*bot.body));
    eng::Time::SetTimeScale(0.2f);
    Frames(120);  // two real seconds are 0.4 game seconds
    sword->OnCollisionEnter(ContactWith(*bot.body));
    EXPECT_EQ(hits, 1);
    eng::Time::SetTimeScale(1.0f);
    // Adds about 0.67 game seconds to the 0.4 already passed, which takes the weapon past its
    // cooldown.
    Frames(40);
    sword->OnCollisionEnter(ContactWith(*bot.body));
    EXPECT_EQ(hits, 2);
}

TEST_F(WeaponTest, OwnBodyIsNeverPushed) {
    ink::Weapon* sword = MakeWeapon(player);
    sword->OnCollisionEnter(ContactWith(*player.body));
    EXPECT_EQ(hits, 0);
    EXPECT_LE(player.character->inactiveTimer, 0.0f);
    // The three frames inside take 0.05 seconds, so a cooldown started by the contact above would
    // still block the next one.
    EXPECT_LT(glm::length(VelocityAfterPush(player)), 1e-4f);
    // The cooldown was not spent on it.
    sword->OnCollisionEnter(ContactWith(*bot.body));
    EXPECT_EQ(hits, 1);
}

TEST_F(WeaponTest, PushDirectionDependsOnlyOnTheOwner) {
    struct Case {
        const char* name;
        bool playerHits;
        float expectedVz;  // force / mass along z
    };
    // The player's minimum and maximum are both 250, the bot's 200: the force is exact.
    for (const Case c : {Case{"player pushes +z", true, 250.0f / kBodyMass},
                         Case{"bot pushes -z", false, -200.0f / kBodyMass}}) {
        SCOPED_TRACE(c.name);
        const Fighter& attacker = c.playerHits ? player : bot;
        const Fighter& target = c.playerHits ? bot : player;
        // Starting from rest makes the final velocity exactly force over mass: 250 / 50 = 5 for
        // the player's hit, -200 / 50 = -4 for the bot's.
        target.rigidbody->SetVelocity(glm::vec3(0.0f));
        ink::Weapon* w = MakeWeapon(attacker);
        // Contact from the "wrong" side makes no difference.
        w->OnCollisionEnter(
            ContactWith(*target.body, target.body->transform().position() - glm::vec3(0, 0, 5)));
        const glm::vec3 v = VelocityAfterPush(target);
        EXPECT_NEAR(v.z, c.expectedVz, 1e-3f);
        EXPECT_NEAR(v.x, 0.0f, 1e-4f);
        EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    }
}

TEST_F(WeaponTest, ForceIsDrawnBetweenTheSidesMinimumAndTheOwnersSkill) {
    // The bonus raises only the maximum; the minimum still comes from the settings.
    player.character->AddSkillForce(150.0f);  // 250 + a drawing bonus of 150
    ink::Weapon* sword = MakeWeapon(player);
    EXPECT_FLOAT_EQ(sword->MinHitForce(), 250.0f);
    EXPECT_FLOAT_EQ(sword->MaxHitForce(), 400.0f);
    ink::Weapon* club = MakeWeapon(bot, "Club");
    EXPECT_FLOAT_EQ(club->MinHitForce(), 200.0f);
    EXPECT_FLOAT_EQ(club->MaxHitForce(), 200.0f);
    // Both start outside the possible range, so the first hit replaces them.
    float lo = 1e9f, hi = 0.0f;
    for (int i = 0; i < 40; ++i) {
        bot.rigidbody->SetVelocity(glm::vec3(0.0f));
        // Clears the cooldown, since a pass of the loop lasts only three frames.
        sword->hitTime = 0.0f;
        sword->OnCollisionEnter(ContactWith(*bot.body));
        // Recovers the force from the speed: 5 units per second means 250, and 8 means 400.
        const float force = VelocityAfterPush(bot).z * kBodyMass;
        lo = std::min(lo, force);
        hi = std::max(hi, force);
    }
    EXPECT_GE(lo, 250.0f - 0.05f);
    EXPECT_LE(hi, 400.0f + 0.05f);
    // The range is 150 wide, so 40 draws that all fell within a third of it would point to a force
    // that hardly varies.
    EXPECT_GT(hi - lo, 50.0f) << "forces vary from hit to hit";
}

class HardHitTest : public WeaponTest {
protected:
    // Runs after the fighters are built; the new minimum still counts because the settings are
    // read through MatchContext.
    HardHitTest() {
        // 450..500 is above the hard-hit force of 400 every time.
        settings.fightSettings.playerMinHitForce = 450.0f;
        // Added to the 250 the player was created with, which makes the maximum 500.
        player.character->AddSkillForce(250.0f);
    }
};

TEST_F(HardHitTest, SlowsTheMatchForRealSecondsThenRestores) {
    ink::Weapon* sword = MakeWeapon(player);
    sword->OnCollisionEnter(ContactWith(*bot.body));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.1f);
    // Together the two steps reach 3.1 seconds, just past the 3 configured. Measured in game time
    // at a scale of 0.1, the effect would last 30 real seconds.
    engine.StepSeconds(2.9f);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.1f) << "the slow motion lasts real seconds";
    engine.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(HardHitTest, OnlyDuringAMatch) {
    state = ink::GameStates::Menu;
    MakeWeapon(player)->OnCollisionEnter(ContactWith(*bot.body));
    // The push does not depend on the game state; only the slow motion does.
    EXPECT_EQ(hits, 1);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(HardHitTest, ReducedMotionKeepsTheTimeRunning) {
    ink::Accessibility::SetReducedMotion(true);
    MakeWeapon(player)->OnCollisionEnter(ContactWith(*bot.body));
    EXPECT_EQ(hits, 1) << "the hit itself still lands";
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    // The flag is not part of the fixture, so it is put back for later tests. The checks above are
    // EXPECTs, which do not leave the test early.
    ink::Accessibility::SetReducedMotion(false);
}

TEST_F(HardHitTest, GameOverMeanwhileKeepsItsOwnTimeScale) {
    MakeWeapon(player)->OnCollisionEnter(ContactWith(*bot.body));
    engine.StepSeconds(1.0f);
    state = ink::GameStates::GameOver;
    eng::Time::SetTimeScale(0.2f);  // the end-of-match slow motion
    // The slow motion runs out at 3.0 seconds, within this step that ends at 3.5. Its restore must
    // not overwrite the 0.2 set by the game over.
    engine.StepSeconds(2.5f);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.2f);
}

TEST_F(HardHitTest, FirstOfOverlappingSlowMotionsRestoresAndAReplacedWeaponStillRestores) {
    ink::Weapon* sword = MakeWeapon(player);
    sword->OnCollisionEnter(ContactWith(*bot.body));
    engine.StepSeconds(1.5f);
    // A second hard hit from a fresh weapon; the first weapon is destroyed by the swap.
    ink::Weapon* axe = MakeWeapon(player, "Axe");
    // At a scale of 0.1 only about 0.15 game seconds have passed, so the sword would still be
    // cooling down; the axe has a cooldown of its own.
    axe->OnCollisionEnter(ContactWith(*bot.body));
    EXPECT_EQ(hits, 2);
    engine.StepSeconds(1.6f);  // 3.1 s after the first hit
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    // A marker value: the second slow motion ends 4.5 seconds after the first hit, and going from
    // 0.5 to 1 by 4.6 shows that it restored as well.
    eng::Time::SetTimeScale(0.5f);
    engine.StepSeconds(1.5f);  // the second one ends too
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(WeaponTest, DeactivatedWeaponNeitherPushesNorBreaks) {
    ink::Weapon* sword = MakeWeapon(player);
    auto* crate = scene().CreateObject("Crate");
    crate->AddComponent<eng::BoxCollider>();
    auto* breakable = crate->AddComponent<Breakable>();
    // Deactivating the controller also switches off the weapon it holds.
    player.controller->Deactivate();
    EXPECT_FALSE(sword->isActive);
    sword->OnCollisionEnter(ContactWith(*bot.body));
    sword->OnCollisionEnter(ContactWith(*crate));
    sword->OnTriggerEnter(*crate->GetComponent<eng::Collider>());
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(breakable->tries, 0);
    EXPECT_LE(bot.character->inactiveTimer, 0.0f);

    player.controller->Activate();
    // Lands at once, so the contacts ignored while inactive did not start a cooldown.
    sword->OnCollisionEnter(ContactWith(*bot.body));
    EXPECT_EQ(hits, 1);
}

TEST_F(WeaponTest, BreakablesBreakOnEveryContactAndTriggerEntry) {
    ink::Weapon* sword = MakeWeapon(player);
    auto* crate = scene().CreateObject("Crate");
    crate->AddComponent<eng::BoxCollider>();
    auto* breakable = crate->AddComponent<Breakable>();
    // A breakable that is also a fighter's body part counts as both.
    auto* armour = bot.body->AddComponent<Breakable>();

    // The crate belongs to no character, so it is broken but gives no push and no particle.
    sword->OnCollisionEnter(ContactWith(*crate));
    EXPECT_EQ(breakable->tries, 1);
    EXPECT_EQ(hits, 0);
    sword->OnCollisionEnter(ContactWith(*bot.body));
    sword->OnCollisionEnter(ContactWith(*bot.body));  // in the cooldown: no push, still a break
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(armour->tries, 2);
    // The trigger path receives only a collider, and it breaks things without regard to the
    // cooldown.
    sword->OnTriggerEnter(*crate->GetComponent<eng::Collider>());
    EXPECT_EQ(breakable->tries, 2);
}

}  // namespace
