// The islands solved on two threads give what one thread gives, to the bit, through a fight in
// which two jointed puppets stand apart, crash into each other and are pulled apart again; the
// second thread survives a fork; bad thread counts are refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestEngine.h"
#include "support/WebSkip.h"

namespace {

using Motion = eng::ConfigurableJoint::Motion;

#ifdef __EMSCRIPTEN__
constexpr bool kWeb = true;  // one thread there
#else
constexpr bool kWeb = false;
#endif

// Two puppets (a torso, two driven legs, two arms whirling on their drives) on a platform, a
// kinematic sweeper sliding under both, and a few loose boxes. From step 60 the torsos are
// pushed at each other, from step 170 pulled apart.
class Fight {
public:
    static constexpr int kSteps = 320;

    explicit Fight(int threads) : engine(std::make_unique<eng::ManualClock>()) {
        eng::PhysicsSystem::Settings settings;
        settings.solverThreads = threads;
        physics = engine.AddSystem<eng::PhysicsSystem>(settings);
        auto& scene = engine.scene();
        auto* ground = scene.CreateObject("platform");
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<eng::BoxCollider>()->SetSize({8.0f, 1.0f, 8.0f});
        sweeper = Part("sweeper", {-3.5f, 0.05f, 0.0f}, {0.3f, 0.1f, 4.0f}, 1.0f);
        sweeper->SetIsKinematic(true);
        for (float side : {-1.0f, 1.0f}) Puppet(side);
    }

    // One step of the script.
    void Step(int step) {
        const float t = 0.02f * static_cast<float>(step);
        sweeper->MovePosition({-3.5f * std::cos(0.5f * t), 0.05f, 0.0f});
        for (std::size_t i = 0; i < arms.size(); ++i)
            arms[i]->SetTargetRotation(glm::angleAxis(6.0f * t + static_cast<float>(i), glm::vec3(1, 0, 0)));
        for (std::size_t i = 0; i < torsos.size(); ++i) {
            const float toward = i == 0 ? 1.0f : -1.0f;  // the first stands at -z
            if (step >= 60 && step < 110) torsos[i]->AddForce({0.0f, 0.0f, 200.0f * toward});
            if (step >= 170 && step < 195) torsos[i]->AddForce({0.0f, 100.0f, -300.0f * toward});
        }
        engine.Step(0.02f);
    }

    // Every body's pose and speeds, as bits.
    std::vector<std::uint32_t> State() const {
        std::vector<std::uint32_t> bits;
        auto put = [&bits](const float* f, int n) {
            for (int i = 0; i < n; ++i) {
                std::uint32_t u = 0;
                std::memcpy(&u, f + i, sizeof u);
                bits.push_back(u);
            }
        };
        for (const eng::Rigidbody* b : bodies) {
            const glm::vec3 p = b->position(), v = b->velocity(), w = b->angularVelocity();
            const glm::quat q = b->rotation();
            put(&p.x, 3);
            put(&q.x, 4);
            put(&v.x, 3);
            put(&w.x, 3);
        }
        return bits;
    }

    eng::Engine engine;
    eng::PhysicsSystem* physics = nullptr;

private:
    eng::Rigidbody* Part(const char* name, const glm::vec3& at, const glm::vec3& size, float mass) {
        auto* go = engine.scene().CreateObject(name);
        go->transform().SetPosition(at);
        auto* body = go->AddComponent<eng::Rigidbody>();
        body->SetMass(mass);
        go->AddComponent<eng::BoxCollider>()->SetSize(size);
        bodies.push_back(body);
        return body;
    }

    eng::ConfigurableJoint* Joint(eng::Rigidbody* limb, eng::Rigidbody* to, const glm::vec3& anchor,
                                  float spring) {
        auto* j = limb->gameObject().AddComponent<eng::ConfigurableJoint>();
        j->SetConnectedBody(to);
        j->SetAnchor(anchor);
        j->SetAngularMotion(Motion::Free, Motion::Limited, Motion::Limited);
        j->SetAngularYLimit(0.5f);
        j->SetAngularZLimit(0.5f);
        j->SetAngularXDrive({spring, spring / 10.0f});
        j->SetAngularYZDrive({spring, spring / 10.0f});
        return j;
    }

    void Puppet(float side) {
        const float z = 0.8f * side;
        auto* torso = Part("torso", {0.0f, 1.25f, z}, {0.5f, 0.7f, 0.3f}, 10.0f);
        torsos.push_back(torso);
        for (float x : {-0.12f, 0.12f}) {
            auto* leg = Part("leg", {x, 0.45f, z}, {0.15f, 0.8f, 0.15f}, 3.0f);
            Joint(leg, torso, {0.0f, 0.4f, 0.0f}, 3000.0f);
        }
        for (float x : {-0.35f, 0.35f}) {
            auto* arm = Part("arm", {x, 1.3f, z}, {0.1f, 0.6f, 0.1f}, 1.0f);
            arms.push_back(Joint(arm, torso, {0.0f, 0.3f, 0.0f}, 400.0f));
        }
    }

    eng::Rigidbody* sweeper = nullptr;
    std::vector<eng::Rigidbody*> bodies, torsos;
    std::vector<eng::ConfigurableJoint*> arms;
};

TEST(SolverThreads, TwoThreadsGiveOneThreadsFightBitForBit) {
    test::TemplateScope templates;
    std::vector<std::vector<std::uint32_t>> one;
    {
        Fight fight(1);
        ASSERT_EQ(fight.physics->solverThreads(), 1);
        for (int s = 0; s < Fight::kSteps; ++s) {
            fight.Step(s);
            one.push_back(fight.State());
        }
    }
    Fight fight(2);
    ASSERT_EQ(fight.physics->solverThreads(), kWeb ? 1 : 2);
    // The islands of each step: the puppets apart, together, apart again.
    std::vector<int> islands;
    for (int s = 0; s < Fight::kSteps; ++s) {
        fight.Step(s);
        islands.push_back(fight.physics->solvedIslands());
        ASSERT_EQ(fight.State(), one[static_cast<std::size_t>(s)]) << "the two runs part at step " << s;
    }
    if (kWeb) return;
    auto apart = [&](int from, int to) {
        for (int s = from; s < to; ++s)
            if (islands[static_cast<std::size_t>(s)] >= 2) return true;
        return false;
    };
    const auto together = std::find(islands.begin() + 60, islands.end(), 1);
    ASSERT_NE(together, islands.end()) << "the puppets never touched";
    const int met = static_cast<int>(together - islands.begin());
    EXPECT_TRUE(apart(0, 60)) << "the puppets were not apart before the push";
    EXPECT_TRUE(apart(met, Fight::kSteps)) << "the puppets never parted after touching at step " << met;
}

TEST(SolverThreads, TheSecondThreadStopsForAForkAndStartsAgainInBoth) {
    INK_SKIP_ON_WEB("no threads, no fork");
    test::TemplateScope templates;
    Fight fight(2);
    for (int s = 0; s < 30; ++s) fight.Step(s);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child steps on both threads again and shuts its world down; a lost thread would
        // hang it (the alarm ends that).
        alarm(60);
        for (int s = 30; s < 90; ++s) fight.Step(s);
        const bool ok = fight.physics->solverThreads() == 2;
        fight.physics->SetSolverThreads(1);  // joins the child's own second thread
        _exit(ok ? 0 : 1);
    }
    for (int s = 30; s < 90; ++s) fight.Step(s);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the forked child failed: " << status;
}

TEST(SolverThreads, BadThreadCountsAreRefused) {
    test::TemplateScope templates;
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    test::LogCatcher log;
    eng::PhysicsSystem::Settings settings;
    settings.solverThreads = 7;
    auto* physics = engine.AddSystem<eng::PhysicsSystem>(settings);
    EXPECT_EQ(physics->settings().solverThreads, 0);
    physics->SetSolverThreads(-1);
    physics->SetSolverThreads(3);
    EXPECT_EQ(log.Count("solver threads make no sense"), 3);
    physics->SetSolverThreads(1);
    EXPECT_EQ(physics->solverThreads(), 1);
}

}  // namespace
