/*
 * Runs a simulated fighter in a small scene, steps the engine, and judges the result mostly by the
 * height and position of part 0, the pelvis. Most tests spawn a body, give it time to settle, act
 * on it through its movement or ragdoll component, then record a Watch of extremes and counts over
 * a number of frames, 60 to the second. Tests that loop over cases clear the scene and lay new
 * ground first, so one pass cannot disturb the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "RagdollScene.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "src/fighters/AddForceHand.h"

namespace {

using test::RagdollTest;

// Limits written as a fraction of this follow the prefab's pelvis height. The plain ones, such as
// 0.5 and 0.6, do not and need another look if that height changes.
constexpr float kStanding = ink::RagdollPrefab::kPelvisHeight;

TEST_F(RagdollTest, StandsUprightForTenSeconds) {
    for (bool driven : {true, false}) {
        // This removes the ground as well as the last fighter. The new box is 1 high and centred
        // at y = -0.5, so its top lies at y = 0, where the fighter is spawned.
        scene().DestroyAll();
        auto* ground = scene().CreateObject("platform");
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<eng::BoxCollider>()->SetSize({12.0f, 1.0f, 12.0f});
        auto* f = Spawn({0.0f, 0.0f, 0.0f}, 0.0f, driven);
        const test::Watch w = Observe(f, 600);
        EXPECT_GT(w.minPelvis, 0.95f * kStanding) << driven;
        EXPECT_LT(w.maxPelvis, 1.02f * kStanding) << driven;
        EXPECT_EQ(w.falling, 0) << driven;
        EXPECT_EQ(w.fallen, 0) << driven;
        // It stays where it stood.
        EXPECT_LT(glm::length(Part(f, 0).transform().position() * glm::vec3(1, 0, 1)), 0.1f) << driven;
    }
}

TEST_F(RagdollTest, CollapsesWithItsDrivesOff) {
    auto* f = Spawn();
    Seconds(1.0f);
    // The component is switched off before the drives are cleared, so that it takes no part in the
    // fall.
    Ragdoll(f).SetEnabled(false);
    for (auto& j : f->GetComponentsInChildren<eng::ConfigurableJoint>()) {
        j->SetAngularXDrive({});
        j->SetAngularYZDrive({});
    }
    const test::Watch w = Observe(f, 180);
    // The final height is checked along with the lowest, so a body that dips and rises again
    // fails.
    EXPECT_LT(PelvisY(f), 0.5f);
    EXPECT_LT(w.minPelvis, 0.5f);
}

TEST_F(RagdollTest, WalksForwardAndBackOnAlternatingSteps) {
    struct Case {
        ink::DragType drag;
        // Multiplying z by the sign lets one limit serve both directions: walking left to z = -9
        // gives 9, which passes the limit of 8.
        float sign;
    } cases[] = {{ink::DragType::Right, 1.0f}, {ink::DragType::Left, -1.0f}};
    for (const Case& c : cases) {
        scene().DestroyAll();
        auto* ground = scene().CreateObject("platform");
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<eng::BoxCollider>()->SetSize({12.0f, 1.0f, 80.0f});
        auto* f = Spawn();
        Seconds(0.5f);
        Movement(f).OnDraggingStart(c.drag);
        const test::Watch w = Observe(f, 300);
        const float z = Part(f, 0).transform().position().z;
        EXPECT_GT(c.sign * z, 8.0f) << c.sign;
        EXPECT_GT(w.minPelvis, 0.85f * kStanding) << c.sign;
        EXPECT_EQ(w.fallen, 0) << c.sign;
        // Distance alone would also pass a body that slides or hops. Swaps of the leading foot and
        // at least five steps on each side show a real gait.
        EXPECT_GE(w.leadSwaps, 10) << c.sign;
        EXPECT_GE(w.rightSteps, 5) << c.sign;
        EXPECT_GE(w.leftSteps, 5) << c.sign;
        EXPECT_GT(c.sign > 0 ? w.walkF : w.walkB, 50) << c.sign;
        EXPECT_LT(std::abs(Part(f, 0).transform().position().x), 0.5f);
        // Releasing stops it where it is, still standing.
        Movement(f).OnDraggingEnd();
        Seconds(1.0f);
        // Taken a full second after the release, so the slowing down is not counted. Only drift
        // during the following second is.
        const float stopped = Part(f, 0).transform().position().z;
        Seconds(1.0f);
        EXPECT_NEAR(Part(f, 0).transform().position().z, stopped, 0.15f);
        EXPECT_GT(PelvisY(f), 0.9f * kStanding);
    }
}

TEST_F(RagdollTest, ABotTurnedRoundWalksTowardsMinusZOnItsOwnAxis) {
    // Starting at z = 10 and having to end below 2 asks for at least 8 units in five seconds, the
    // same pace as the player's walk above.
    auto* f = Spawn({0.0f, 0.0f, 10.0f}, 180.0f);
    auto& m = Movement(f);
    m.isPlayer = false;
    m.SetDirection(-1);
    Seconds(0.5f);
    m.StartMove();
    const test::Watch w = Observe(f, 300);
    EXPECT_LT(Part(f, 0).transform().position().z, 2.0f);
    EXPECT_GT(w.minPelvis, 0.85f * kStanding);
    // Its own frame faces the other way, so it reads as walking forward.
    EXPECT_GT(w.walkF, 50);
    EXPECT_TRUE(Ragdoll(f).isCanRotHand);
}

TEST_F(RagdollTest, AWeaponSizedHitKnocksItBackOnItsFeet) {
    auto* f = Spawn();
    Seconds(1.0f);
    // The default spawn has movement holding the pelvis, so even 400 only shifts it. A push of 300
    // floors the body without movement in the knock-down test below.
    Ragdoll(f).AddHitForce({0.0f, 0.0f, 1.0f}, 400.0f);  // a hard hit
    const test::Watch w = Observe(f, 120);
    EXPECT_GT(Part(f, 0).transform().position().z, 1.0f);
    EXPECT_GT(w.minPelvis, 0.8f * kStanding);
    EXPECT_GT(PelvisY(f), 0.9f * kStanding);
}

TEST_F(RagdollTest, AHitScaledByTheMultiplierPushesOnlyHorizontally) {
    auto* f = Spawn({0.0f, 0.0f, 0.0f}, 0.0f, false);
    Seconds(1.0f);
    auto* pelvis = Part(f, 0).GetComponent<eng::Rigidbody>();
    // The zero removes the upward share: the direction (0, 0.707, 0.707) keeps only its z part.
    Ragdoll(f).forceMultiplier = {1.0f, 0.0f, 1.0f};
    // Clears what is left of the settling motion, so the speeds read below come from the hit.
    pelvis->SetVelocity(glm::vec3(0.0f));
    // The push is shared by the whole body by mass.
    Ragdoll(f).AddHitForce(glm::normalize(glm::vec3(0.0f, 1.0f, 1.0f)), 30.0f);
    // One step of 0.02 s is long enough for physics to run, unlike the 0.001 s tick in the clamp
    // test.
    engine.Step(0.02f);
    EXPECT_GT(pelvis->velocity().z, 0.5f);
    EXPECT_LT(pelvis->velocity().y, 0.2f);
}

TEST_F(RagdollTest, KnockedDownItGetsUpAgain) {
    // Nothing holds the pelvis here (no movement), so a push floors it.
    auto* f = Spawn({0.0f, 0.0f, -30.0f}, 0.0f, false);
    Seconds(1.0f);
    Ragdoll(f).AddHitForce({0.0f, 0.0f, 1.0f}, 300.0f);
    // Watching starts right after the hit to catch the fall itself. The second watch starts late
    // enough to see only the recovered stance.
    const test::Watch down = Observe(f, 60);
    EXPECT_GT(down.fallen, 0);
    EXPECT_LT(down.minPelvis, 0.6f);
    Seconds(2.5f);
    const test::Watch up = Observe(f, 60);  // within 3.5 s of the hit it stands, and keeps standing
    EXPECT_EQ(up.fallen, 0);
    EXPECT_GT(up.minPelvis, 0.85f * kStanding);
}

TEST_F(RagdollTest, TheFallingSpeedIsClampedBothWays) {
    auto* f = Spawn({0.0f, 0.0f, 0.0f}, 0.0f, false);
    Seconds(1.0f);
    auto* pelvis = Part(f, 0).GetComponent<eng::Rigidbody>();
    // A downward speed ends at exactly -3 whether it was faster or slower: -10 is held back and
    // -0.5 is sped up. An upward speed of 1 passes unchanged, and so do x and z.
    struct Case {
        float vy, expect;
    } cases[] = {{-10.0f, -3.0f}, {-0.5f, -3.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        pelvis->SetVelocity({0.5f, c.vy, 0.25f});
        engine.Step(0.001f);  // a frame tick without a physics step
        EXPECT_FLOAT_EQ(pelvis->velocity().y, c.expect) << c.vy;
        EXPECT_FLOAT_EQ(pelvis->velocity().x, 0.5f);
        EXPECT_FLOAT_EQ(pelvis->velocity().z, 0.25f);
    }
}

TEST_F(RagdollTest, TheWeaponArmPhaseWraps) {
    auto* f = Spawn();
    auto& ex = Ragdoll(f);
    ex.isCanRotHand = true;
    ex.StartHandRotation();
    auto* arm = ex.JointParts[2].Get();
    float last = ex.handPhase();
    int wraps = 0;
    for (int i = 0; i < 60; ++i) {
        engine.Step(1.0f / 60.0f);
        const float p = ex.handPhase();
        // The phase drops only when a turn ends. It must come from near 1 and restart at exactly
        // 0, with no remainder carried over.
        if (p < last) {
            ++wraps;
            EXPECT_GT(last, 0.9f);
            EXPECT_EQ(p, 0.0f);
        }
        last = p;
        // The phase is a fraction of a full turn about x, so 0.25 means 90 degrees.
        const glm::quat expect(glm::radians(glm::vec3(360.0f * p, 0.0f, 0.0f)));
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::abs(glm::dot(arm->targetRotation(), expect)), 1.0f, 1e-5f);
    }
    EXPECT_EQ(wraps, 2);  // one turn per half second
    // Without leave to swing, the arm keeps its last target.
    ex.isCanRotHand = false;
    const glm::quat held = arm->targetRotation();
    Seconds(0.2f);
    EXPECT_EQ(arm->targetRotation(), held);
    // Now the other way round: the swing is stopped but leave is given. The arm must still hold,
    // so both conditions are needed for it to turn.
    ex.StopHandRotation();
    ex.isCanRotHand = true;
    Seconds(0.2f);
    EXPECT_EQ(arm->targetRotation(), held);
}

TEST_F(RagdollTest, AClonedFighterIsAWholeIndependentBody) {
    auto* f = Spawn();
    auto* clone = scene().Instantiate(*f, {3.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    // The original goes before the clone has run a frame, so any reference still shared with it
    // shows up as an empty part.
    scene().Destroy(f);
    Seconds(3.0f);
    auto& ex = Ragdoll(clone);
    for (auto& p : ex.PlayerParts) ASSERT_TRUE(p) << "a part still points at the destroyed original";
    EXPECT_GT(PelvisY(clone), 0.95f * kStanding);
    EXPECT_NEAR(Part(clone, 0).transform().position().x, 3.0f, 0.1f);
}

TEST_F(RagdollTest, AShovingHandPushesOtherLayersOnly) {
    for (bool sameLayer : {false, true}) {
        scene().DestroyAll();
        auto* ground = scene().CreateObject("platform");
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<eng::BoxCollider>()->SetSize({12.0f, 1.0f, 40.0f});
        auto* f = Spawn();
        for (auto* t : f->GetComponentsInChildren<eng::Collider>())
            t->gameObject().SetLayer(sameLayer ? 0 : 9);
        auto* hand = scene().CreateObject("hand");
        hand->transform().SetPosition({0.0f, 1.0f, -1.0f});
        auto* rb = hand->AddComponent<eng::Rigidbody>();
        // Without gravity the hand stays at height 1 and meets the body instead of dropping to the
        // ground.
        rb->SetUseGravity(false);
        hand->AddComponent<eng::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        hand->AddComponent<ink::AddForceHand>();
        rb->SetVelocity({0.0f, 0.0f, 3.0f});
        Seconds(1.0f);
        // The hand starts one unit behind and moves at 3 units a second, so it arrives well within
        // the second. The same-layer limit is above zero to leave room for plain contact and sway.
        const float z = Part(f, 0).transform().position().z;
        if (sameLayer)
            EXPECT_LT(z, 0.6f);
        else
            EXPECT_GT(z, 0.6f);  // a 250..450 shove
    }
}

TEST_F(RagdollTest, ATemplateWithMissingPartsIsLoggedAndLeftAlone) {
    test::LogCatcher log;
    auto* go = scene().CreateObject("broken");
    auto* ex = go->AddComponent<ink::Example>();
    // Several frames pass, so a count of one also shows that the message is not repeated each
    // frame.
    Seconds(0.1f);
    EXPECT_EQ(log.Count("11 body parts and 10 joints"), 1);
    EXPECT_FALSE(ex->WalkF || ex->WalkB || ex->Falling || ex->Fall);
}

}  // namespace
