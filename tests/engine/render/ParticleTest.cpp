// Particle systems: bursts and rate, lifetime, play and stop, colour and size over the lifetime.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "support/TestEngine.h"

namespace {

// Steps particle systems by hand with Simulate, or by whole frames where the clock or enabling
// matters, and compares the number of live particles with a count worked out from bursts, rate and
// lifetime. Make hands out a stopped, empty system, so nothing is emitted before a test has set
// its values. Ranges with equal ends take the randomness out of the counts.
class ParticleTest : public test::EngineTest {
protected:
    eng::ParticleSystem* Make(const char* name = "Effect") {
        auto* ps = scene().CreateObject(name)->AddComponent<eng::ParticleSystem>();
        ps->playOnAwake = false;
        // The flag above can only be set once the component exists, so this also clears whatever
        // adding it may have started.
        ps->Stop(false, eng::ParticleStopBehavior::StopEmittingAndClear);
        return ps;
    }
};

TEST_F(ParticleTest, BurstsAndRateEmitTheRightCounts) {
    auto* ps = Make();
    ps->looping = false;
    ps->duration = 1.0f;
    // Ten seconds outlast the 1.5 simulated here, so no particle dies and the count is the number
    // emitted.
    ps->startLifetime = {10, 10};
    ps->rateOverTime = 20.0f;
    ps->bursts = {{0.0f, 15}, {0.5f, 5}};
    ps->Play();
    for (int i = 0; i < 30; ++i) ps->Simulate(1.0f / 60.0f);  // half a second
    EXPECT_EQ(ps->particleCount(), 15 + 5 + 10);
    for (int i = 0; i < 60; ++i) ps->Simulate(1.0f / 60.0f);  // past the end: emission stops
    // The second half of the duration adds 20 * 0.5 = 10 more; the half second after it adds none.
    EXPECT_EQ(ps->particleCount(), 15 + 5 + 20);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // its particles still live
}

TEST_F(ParticleTest, LoopingRepeatsBurstsEveryCycle) {
    auto* ps = Make();
    ps->duration = 0.5f;
    ps->rateOverTime = 0.0f;
    ps->startLifetime = {10, 10};
    ps->bursts = {{0.1f, 3}};
    ps->Play();
    for (int i = 0; i < 120; ++i) ps->Simulate(1.0f / 60.0f);  // two seconds: four cycles
    // The bursts fall at 0.1, 0.6, 1.1 and 1.6 seconds, three particles each.
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifeAndStopLetsThemFinish) {
    auto* ps = Make();
    ps->startLifetime = {0.5f, 0.5f};
    ps->rateOverTime = 0.0f;
    ps->bursts = {{0.0f, 10}};
    ps->Play();
    ps->Simulate(0.1f);
    ASSERT_EQ(ps->particleCount(), 10);
    ps->Stop();
    EXPECT_TRUE(ps->isPlaying());
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->particleCount(), 10);
    // The burst came at time 0; the steps add up to 0.4 above, short of the 0.5 second life, and
    // to 0.6 here.
    ps->Simulate(0.2f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Stop(true, eng::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, PlayAndStopReachChildSystems) {
    auto* parent = Make("Parent");
    auto* childObject = scene().CreateObject("Child", &parent->transform());
    auto* child = childObject->AddComponent<eng::ParticleSystem>();
    // Set up by hand since Make takes no parent; a child already emitting would hide whether
    // parent->Play() reached it.
    child->playOnAwake = false;
    child->Stop(false, eng::ParticleStopBehavior::StopEmittingAndClear);
    parent->Play();
    EXPECT_TRUE(child->isEmitting());
    parent->Stop(false);
    EXPECT_TRUE(child->isEmitting());
    parent->Stop();
    EXPECT_FALSE(child->isEmitting());
    child->Play();
    parent->Play(false);
    EXPECT_TRUE(parent->isEmitting());
}

TEST_F(ParticleTest, ColourAndSizeChangeOverTheLifetimeAndGravityPulls) {
    auto* ps = Make();
    ps->startLifetime = {1, 1};
    ps->startSpeed = {0, 0};
    ps->startSize = {2, 2};
    ps->gravityModifier = 1.0f;
    ps->rateOverTime = 0.0f;
    ps->useColorOverLifetime = true;
    ps->colorOverLifetime = eng::Gradient(glm::vec4(1, 1, 1, 1), glm::vec4(1, 0, 0, 0));
    ps->sizeOverLifetime = {1.0f, 0.0f};
    ps->Emit(1);
    const auto& p = ps->particles()[0];
    EXPECT_FLOAT_EQ(ps->SizeOf(p), 2.0f);
    ps->Simulate(0.5f);
    // Fetched again, as a step may move or replace the particle that p refers to. At half its life
    // the size factor is 0.5, so 2 becomes 1.
    const auto& q = ps->particles()[0];
    EXPECT_NEAR(ps->ColorOf(q).g, 0.5f, 1e-5f);
    EXPECT_NEAR(ps->ColorOf(q).a, 0.5f, 1e-5f);
    EXPECT_NEAR(ps->SizeOf(q), 1.0f, 1e-5f);
    EXPECT_LT(q.position.y, -1.0f);  // 9.81 * 0.5² for one step
}

TEST_F(ParticleTest, FollowsScaledTimeUnlessUnscaled) {
    auto* scaled = Make("Scaled");
    auto* unscaled = Make("Unscaled");
    unscaled->useUnscaledTime = true;
    for (auto* ps : {scaled, unscaled}) {
        ps->startLifetime = {0.5f, 0.5f};
        ps->rateOverTime = 0.0f;
        ps->bursts = {{0.0f, 4}};
        // Without this the unscaled system would burst again and need not be empty after 60
        // frames.
        ps->looping = false;
        ps->Play();
    }
    Frames(1);
    eng::Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(scaled->particleCount(), 4);  // frozen in a paused game
    EXPECT_EQ(unscaled->particleCount(), 0);
    // The scale is set through a static call, so it is put back rather than left for later tests.
    eng::Time::SetTimeScale(1.0f);
}

TEST_F(ParticleTest, ClonesPlayOnEnableWithTheirOwnRandomness) {
    auto* source = scene().CreateObject("Source")->AddComponent<eng::ParticleSystem>();
    source->rateOverTime = 0.0f;
    source->bursts = {{0.0f, 20}};
    source->shape = eng::ParticleShape::Sphere;
    // Switched off before cloning, so the copies start inactive too and play only when they are
    // enabled.
    source->gameObject().SetActive(false);
    auto* cloneA = scene().Instantiate(source->gameObject());
    auto* cloneB = scene().Instantiate(source->gameObject());
    cloneA->SetActive(true);
    cloneB->SetActive(true);
    Frames(1);
    auto* a = cloneA->GetComponent<eng::ParticleSystem>();
    auto* b = cloneB->GetComponent<eng::ParticleSystem>();
    ASSERT_EQ(a->particleCount(), 20);
    ASSERT_EQ(b->particleCount(), 20);
    EXPECT_NE(a->particles()[0].velocity, b->particles()[0].velocity);
    EXPECT_EQ(source->particleCount(), 0);
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
    auto* ps = Make();
    ps->maxParticles = 7;
    ps->startLifetime = {5, 5};
    // Emits without Play; the 93 over the limit are dropped.
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 7);
}

}  // namespace
