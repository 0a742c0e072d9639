/*
 * Drives rigid bodies through fixed 0.02 s frames and compares the resulting poses and velocities
 * with values worked out by hand. The fixture builds a fresh engine with a physics system for each
 * test, so a scene holds just what its test puts there. Setters on the body or its Transform act
 * as input, stepping the engine applies them, and the Transform or the body is then read back.
 * Objects are reached through raw pointers that the scene owns, so they must not be used after the
 * scene is cleared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "PhysicsScene.h"
#include "engine/time/Time.h"

namespace {

using test::PhysicsTest;

TEST_F(PhysicsTest, BoxFallsAndRestsOnThePlatform) {
    Platform();
    auto* box = Box("box", {0.3f, 3.0f, -0.2f});
    // Falling 2.5 m takes about 0.71 s, which leaves more than two seconds to settle.
    Seconds(3.0f);
    const glm::vec3 p = box->transform().position();
    // The slab's top is at y = 0 and the box is 1 m high, so its centre rests at 0.5.
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.x, 0.3f, 0.01f);
    EXPECT_NEAR(p.z, -0.2f, 0.01f);
    EXPECT_LT(glm::length(box->GetComponent<eng::Rigidbody>()->velocity()), 0.05f);
    // Landed flat: still upright.
    EXPECT_GT(glm::dot(box->transform().up(), glm::vec3(0, 1, 0)), 0.999f);
}

TEST_F(PhysicsTest, FallFollowsGravityAndTheTimeScale) {
    auto* free = Box("free", {0.0f, 100.0f, 0.0f});
    // There is no platform here, so nothing ends the fall. A step of 0.01 s overshoots the exact
    // distance by about g·t·dt/2, or 0.05 m, which the 0.1 tolerance covers.
    Seconds(1.0f);
    // Semi-implicit Euler at 0.01 s lands within a few centimetres of g·t²/2.
    EXPECT_NEAR(100.0f - free->transform().position().y, 0.5f * 9.81f, 0.1f);
    const float speed = -free->GetComponent<eng::Rigidbody>()->velocity().y;
    EXPECT_NEAR(speed, 9.81f, 0.05f);
    // In slow motion the same real second simulates half as much.
    eng::Time::SetTimeScale(0.5f);
    const float y0 = free->transform().position().y;
    Seconds(1.0f);
    // One real second is now 0.5 s of simulation: 9.81 · 0.5 + 0.5 · 9.81 · 0.25 is about 6.13 m.
    const float expected = speed * 0.5f + 0.5f * 9.81f * 0.25f;
    EXPECT_NEAR(y0 - free->transform().position().y, expected, 0.1f);
}

TEST_F(PhysicsTest, SameStartSameResult) {
    auto run = [this](float offset) {
        // Both runs share one engine and physics system, so state left over from the first run
        // would show up as a difference in the second.
        scene().DestroyAll();
        Platform();
        std::vector<eng::GameObject*> boxes;
        // The cubes start 0.1 m apart vertically and each is shifted sideways from the one below,
        // so they land on one another off centre and the result depends on many contacts.
        for (int i = 0; i < 6; ++i)
            boxes.push_back(Box("b" + std::to_string(i), {0.1f * i + offset, 1.0f + 1.1f * i, 0.05f * i}));
        Seconds(2.0f);
        // Positions are copied out because the next run destroys these boxes.
        std::vector<glm::vec3> out;
        for (auto* b : boxes) out.push_back(b->transform().position());
        return out;
    };
    const auto first = run(0.0f);
    const auto second = run(0.0f);
    ASSERT_EQ(first.size(), second.size());
    // The comparison is exact on purpose: a tolerance would hide a change in the order of the
    // solver's work.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "box " << i;
}

TEST_F(PhysicsTest, ImpulsesArriveAtTheNextStepAfterAVelocitySet) {
    auto* go = Box("box", {0.0f, 5.0f, 0.0f});
    auto* rb = go->GetComponent<eng::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(2.0f);
    Steps(1);
    // A hit lands, then movement code sets the velocity in the same frame: the hit still counts.
    rb->AddForce({0.0f, 0.0f, 10.0f}, eng::ForceMode::Impulse);
    // Setting the velocity must not discard the waiting impulse: 0 + 10 N·s / 2 kg = 5 m/s along
    // z.
    rb->SetVelocity(glm::vec3(0.0f));
    Steps(1);
    EXPECT_NEAR(rb->velocity().z, 5.0f, 1e-4f);
    // A continuous force of 4 N on 2 kg for one 0.02 s step.
    rb->SetVelocity(glm::vec3(0.0f));
    rb->AddForce({4.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 0.04f, 1e-4f);
    Steps(1);  // forces last one step only
    EXPECT_NEAR(rb->velocity().x, 0.04f, 1e-4f);
    // The whole velocity, vertical part included, is replaced at once.
    rb->SetVelocity({1.0f, -2.0f, 3.0f});
    // Read without a step in between, so the setter itself has to update the value.
    EXPECT_EQ(rb->velocity(), glm::vec3(1.0f, -2.0f, 3.0f));
}

TEST_F(PhysicsTest, FrozenAxesStayPutUntilTheFreezeIsRemoved) {
    auto* go = Box("box", {0.0f, 5.0f, 0.0f});
    auto* rb = go->GetComponent<eng::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetConstraints(eng::RigidbodyConstraints::FreezePositionX |
                       eng::RigidbodyConstraints::FreezeRotation);
    rb->SetVelocity({2.0f, 0.0f, 1.0f});
    rb->SetAngularVelocity({0.0f, 3.0f, 0.0f});
    // Unfrozen, this would add 50 m/s along x to a body of mass 1. Only the z velocity may move
    // it: 1 m/s for 0.5 s gives 0.5 m.
    rb->AddForce({50.0f, 0.0f, 0.0f}, eng::ForceMode::Impulse);
    Seconds(0.5f);
    EXPECT_NEAR(go->transform().position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(go->transform().position().z, 0.5f, 1e-3f);
    // A quaternion and its negative are the same rotation, hence the absolute value; 1 means no
    // turn at all.
    EXPECT_GT(std::abs(glm::dot(go->transform().rotation(), glm::quat(1, 0, 0, 0))), 0.99999f);
    rb->SetConstraints(eng::RigidbodyConstraints::None);
    rb->SetVelocity({2.0f, 0.0f, 0.0f});
    Seconds(0.5f);
    // 2 m/s for 0.5 s from x = 0. An impulse held back during the freeze and released now would
    // carry the box much further.
    EXPECT_NEAR(go->transform().position().x, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    Platform();
    auto* box = Box("box", {0.0f, 0.5f, 0.0f});
    auto* paddle = Box("paddle", {-2.0f, 0.5f, 0.0f}, {0.2f, 1.0f, 2.0f});
    paddle->GetComponent<eng::Rigidbody>()->SetIsKinematic(true);
    Seconds(0.2f);
    for (int i = 0; i < 50; ++i) {
        paddle->transform().SetPosition({-2.0f + 0.04f * i, 0.5f, 0.0f});  // 2 m/s
        Steps(1);
    }
    // The last pass has i = 49, so x = -2 + 1.96 = -0.04. The paddle's front face is then at 0.06,
    // and a box 1 m wide pushed ahead of it has its centre near 0.56 or beyond.
    EXPECT_NEAR(paddle->transform().position().x, -0.04f, 1e-5f);
    EXPECT_NEAR(paddle->GetComponent<eng::Rigidbody>()->position().x, -0.04f, 1e-5f);
    // The box was shoved ahead of it.
    EXPECT_GT(box->transform().position().x, 0.5f);
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsIt) {
    Platform();
    auto* box = Box("box", {0.0f, 0.5f, 0.0f});
    Seconds(0.5f);
    box->transform().SetPosition({3.0f, 2.0f, 1.0f});
    Steps(1);
    // The move is taken as it stands, then one step of gravity lowers the box by a few
    // millimetres. The lower bound on y rules out a jump back to the platform.
    EXPECT_NEAR(box->transform().position().x, 3.0f, 1e-4f);
    EXPECT_LT(box->transform().position().y, 2.0f);
    EXPECT_GT(box->transform().position().y, 1.95f);
}

TEST_F(PhysicsTest, ChildBodiesKeepTheirWorldPoseUnderAMovingParent) {
    Platform();
    auto* parent = Box("parent", {0.0f, 2.0f, 0.0f});
    auto* child = Box("child", {3.0f, 2.0f, 0.0f});
    child->transform().SetParent(&parent->transform());
    Seconds(2.0f);
    // Both fell on their own; the child is not dragged by its parent.
    EXPECT_NEAR(parent->transform().position().y, 0.5f, 0.02f);
    // Adding the parent's 1.5 m drop to the child's own would put it at y = -1.
    EXPECT_NEAR(child->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(child->transform().position().x, 3.0f, 0.01f);
    // The parent stays at x = 0 without turning, so the local offset equals the world one.
    EXPECT_NEAR(child->transform().localPosition().x, 3.0f, 0.02f);
}

TEST_F(PhysicsTest, NonFiniteInputIsRefusedAndLogged) {
    test::LogCatcher log;
    Platform();
    auto* go = Box("box", {0.0f, 2.0f, 0.0f});
    auto* rb = go->GetComponent<eng::Rigidbody>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        // Serves both as the text looked for in the log and as the label of a failed check.
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"velocity",
         [&] {
             rb->SetVelocity({nan, 0, 0});
         }},
        {"angular velocity",
         [&] {
             rb->SetAngularVelocity({0, inf, 0});
         }},
        {"force",
         [&] {
             rb->AddForce({0, 0, nan}, eng::ForceMode::Impulse);
         }},
        {"force",
         [&] {
             rb->AddForce({inf, 0, 0});
         }},
        {"torque",
         [&] {
             rb->AddTorque({0, nan, 0});
         }},
        {"mass", [&] { rb->SetMass(nan); }},
        {"mass", [&] { rb->SetMass(-1.0f); }},
        {"size",
         [&] {
             go->GetComponent<eng::BoxCollider>()->SetSize({1, nan, 1});
         }},
    };
    for (auto& c : cases) {
        // Several cases share a word, so earlier messages have to go before counting.
        log.Clear();
        c.call();
        EXPECT_EQ(log.Count(c.what), 1) << c.what;
    }
    Seconds(1.0f);
    // One bad value let through would spoil the position; instead the box lands as usual with its
    // default mass.
    EXPECT_NEAR(go->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(rb->mass(), 1.0f);

    // A Transform set to nonsense is not pushed into the simulation.
    log.Clear();
    go->transform().SetPosition({nan, 1.0f, 0.0f});
    Steps(3);
    // Three steps see the same bad Transform, yet it is reported once.
    EXPECT_EQ(log.Count("non-finite Transform"), 1);
    EXPECT_TRUE(std::isfinite(rb->position().x));
    go->transform().SetPosition({0.0f, 0.5f, 0.0f});
    Seconds(0.2f);
    EXPECT_NEAR(go->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, DisablingAndEnablingABodyKeepsItsVelocity) {
    auto* go = Box("box", {0.0f, 5.0f, 0.0f});
    auto* rb = go->GetComponent<eng::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1.0f, 0.0f, 0.0f});
    Seconds(0.5f);
    go->SetActive(false);
    Seconds(0.5f);
    // Nothing moves while inactive, so x stays at 1 m/s · 0.5 s = 0.5. Another 0.5 s after
    // enabling gives 1.0; a lost velocity would leave it at 0.5.
    EXPECT_NEAR(go->transform().position().x, 0.5f, 1e-3f);
    go->SetActive(true);
    Seconds(0.5f);
    EXPECT_NEAR(go->transform().position().x, 1.0f, 1e-3f);
}

}  // namespace
