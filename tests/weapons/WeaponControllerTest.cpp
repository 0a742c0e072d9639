#include <gtest/gtest.h>

#include <vector>

#include "content/weapons/WeaponPrefabs.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "src/drawing/SplineCreator.h"
#include "weapons/WeaponFixture.h"

namespace {

using weapons_test::Fighter;

class WeaponControllerTest : public weapons_test::WeaponTestBase {
protected:
    WeaponControllerTest() {
        ink::RegisterWeaponPrefabs();
        player = MakeFighter(true, {0, 0, 0}, 250.0f);
        bot = MakeFighter(false, {0, 0, 3}, 250.0f);
        creator = scene().CreateObject("Creator")->AddComponent<ink::SplineCreator>();
    }
    ink::Weapon* Drawn(const std::vector<glm::vec3>& points) {
        auto* spline = creator->CreateSpline(points);
        return spline ? spline->GetComponent<ink::Weapon>() : nullptr;
    }
    Fighter player, bot;
    ink::SplineCreator* creator = nullptr;
};

TEST_F(WeaponControllerTest, MountShrinksPinsAndOwnsTheWeapon) {
    player.controller->weaponLocalRotation = {90, 0, 0};
    player.hand->transform().SetLocalEulerAngles({0, 30, 0});
    ink::Weapon* w = Drawn({{0, 0, 0}, {0, 2, 0}});
    ASSERT_TRUE(w);
    w->isActive = false;
    w->transform().SetPosition({5, 5, 5});
    player.controller->SetWeapon(w);

    EXPECT_EQ(w->transform().parent(), &player.hand->transform());
    EXPECT_EQ(w->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_NEAR(w->transform().lossyScale().x, 0.45f, 1e-5f);
    const glm::vec3 euler = w->transform().localEulerAngles();
    EXPECT_NEAR(euler.x, 90.0f, 1e-3f);
    EXPECT_TRUE(w->isActive);
    EXPECT_EQ(w->Character(), player.character);
    EXPECT_EQ(player.controller->CurrentWeapon(), w);

    // Physics knocking it out of the hand is undone on the next tick.
    w->transform().SetLocalPosition({1, 0, 0});
    w->transform().SetLocalEulerAngles({0, 0, 45});
    Frames(1);
    EXPECT_EQ(w->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_NEAR(w->transform().localEulerAngles().x, 90.0f, 1e-3f);
}

TEST_F(WeaponControllerTest, NewWeaponReplacesTheOldAndAMissingOneKeepsIt) {
    ink::Weapon* first = Drawn({{0, 0, 0}, {1, 1, 0}});
    player.controller->SetWeapon(first);
    player.controller->SetWeapon(first);  // the same weapon again is not thrown away
    Frames(1);
    ASSERT_EQ(player.controller->CurrentWeapon(), first);

    ink::Weapon* second = Drawn({{0, 0, 0}, {0, 1, 0}});
    player.controller->SetWeapon(second);
    Frames(1);
    EXPECT_EQ(player.controller->CurrentWeapon(), second);
    EXPECT_EQ(scene().Find("DrawnWeapon"), &second->gameObject()) << "the first one is gone";

    test::LogCatcher log;
    player.controller->SetWeapon(nullptr);
    EXPECT_EQ(player.controller->CurrentWeapon(), second);
    EXPECT_EQ(log.Count("no weapon to mount"), 1);
}

TEST_F(WeaponControllerTest, WeaponGoesOnItsSidesLayerExceptInactiveParts) {
    struct Case {
        bool player;
        int layer;
    };
    for (const Case c : {Case{true, 20}, Case{false, 21}}) {
        ink::Weapon* w = Drawn({{0, 0, 0}, {1, 0, 0}});
        auto* blade = scene().CreateObject("Blade", &w->transform());
        auto* sheath = scene().CreateObject("Sheath", &w->transform());
        sheath->SetActive(false);
        (c.player ? player : bot).controller->SetWeapon(w);
        EXPECT_EQ(w->gameObject().layer(), c.layer);
        EXPECT_EQ(blade->layer(), c.layer);
        EXPECT_EQ(sheath->layer(), 0);
    }
}

TEST_F(WeaponControllerTest, DrawnTubeIsBakedAtOnceAndItsColliderFedNextFrame) {
    ink::Weapon* w = Drawn({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    auto* collider = w->GetComponent<eng::MeshCollider>();
    player.controller->SetWeapon(w);
    EXPECT_TRUE(w->tubeGenerator->baked());
    EXPECT_FALSE(collider->sharedMesh());
    Frames(1);
    ASSERT_TRUE(collider->sharedMesh());
    EXPECT_GT(collider->sharedMesh()->triangleCount(), 0u);
    // The mesh is in the weapon's own space: shrinking it did not bend the tube.
    EXPECT_NEAR(w->tubeGenerator->mesh()->boundsMax().x, 2.0f, 0.2f);
}

TEST_F(WeaponControllerTest, ReadyMadeWeaponKeepsItsOwnCollider) {
    auto* perfect = eng::Resources::Instantiate("Prefabs/Weapons/PerfectStick");
    ASSERT_TRUE(perfect);
    auto* w = perfect->GetComponentInChildren<ink::Weapon>();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->tubeGenerator);
    const auto before = perfect->GetComponent<eng::MeshCollider>()->sharedMesh();
    ASSERT_TRUE(before);
    player.controller->SetWeapon(w);
    Frames(2);
    EXPECT_EQ(perfect->GetComponent<eng::MeshCollider>()->sharedMesh(), before);
    EXPECT_EQ(perfect->layer(), 20);
}

TEST_F(WeaponControllerTest, SpawnParticlePlaysOnEveryMount) {
    auto* sparks =
        scene().CreateObject("Sparks", &player.hand->transform())->AddComponent<eng::ParticleSystem>();
    player.controller->spawnWeaponParticle = sparks;
    player.controller->SetWeapon(Drawn({{0, 0, 0}, {1, 0, 0}}));
    EXPECT_TRUE(sparks->isPlaying());
}

// The whole way: a drawn tube in the player's hand, its baked collider part of the arm's body,
// touches the bot's body in the physics world and pushes it away along +z. The bot comes on from
// just beyond the tip, as in a match: a body that starts inside the tube has no side to be pushed
// out of, and Bullet's SSE and scalar builds pick different ones.
TEST_F(WeaponControllerTest, BakedTubeInTheHandPushesThroughRealContacts) {
    auto* arm = player.hand->AddComponent<eng::Rigidbody>();
    arm->SetIsKinematic(true);
    player.controller->weaponLocalRotation = {90, 0, 0};  // the stroke's +y points along +z
    bot.body->transform().SetPosition({0, 1, 1.63f});     // its face 3 cm beyond the tip
    bot.rigidbody->SetVelocity({0, 0, -1});
    player.hand->transform().SetPosition({0, 1, 0});
    player.controller->SetWeapon(Drawn({{0, 0, 0}, {0, 3, 0}}));
    for (int i = 0; i < 20 && hits == 0; ++i) Frames(1);
    EXPECT_EQ(hits, 1);
    Frames(3);
    EXPECT_GT(bot.rigidbody->velocity().z, 1.0f);
}

}  // namespace
