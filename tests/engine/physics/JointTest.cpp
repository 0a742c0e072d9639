#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "PhysicsScene.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/JointDriveMath.h"

namespace {

using test::PhysicsTest;
using Motion = eng::ConfigurableJoint::Motion;

constexpr float kPi = 3.14159265f;

glm::quat AboutX(float radians) {
    return glm::angleAxis(radians, glm::vec3(1, 0, 0));
}

// A light limb (a 1 kg, 0.6 m bar) hanging from a fixed point by a driven joint.
class JointTest : public PhysicsTest {
protected:
    eng::ConfigurableJoint* Limb(const glm::vec3& at, eng::Rigidbody* to = nullptr) {
        auto* go = scene().CreateObject("limb");
        go->transform().SetPosition(at);
        auto* rb = go->AddComponent<eng::Rigidbody>();
        rb->SetMass(1.0f);
        go->AddComponent<eng::BoxCollider>()->SetSize({0.08f, 0.6f, 0.08f});
        auto* j = go->AddComponent<eng::ConfigurableJoint>();
        j->SetConnectedBody(to);
        j->SetAnchor({0.0f, 0.3f, 0.0f});  // top end
        j->SetAngularMotion(Motion::Free, Motion::Limited, Motion::Limited);
        j->SetAngularYLimit(0.6f);
        j->SetAngularZLimit(0.6f);
        j->SetAngularXDrive({1000.0f, 100.0f});
        j->SetAngularYZDrive({1000.0f, 100.0f});
        return j;
    }
    static float XAngle(const glm::quat& q) { return 2.0f * std::atan2(q.x, q.w); }
};

TEST(JointDriveMath, EquilibriumOfAnXTargetIsMinusItsAngle) {
    for (float a : {-2.0f, -0.5f, 0.0f, 0.3f, 1.2f, 3.0f}) {
        const glm::vec3 rest = eng::DriveEquilibrium(AboutX(a));
        EXPECT_NEAR(rest.x, -a, 1e-5f) << a;
        EXPECT_NEAR(rest.y, 0.0f, 1e-5f);
        EXPECT_NEAR(rest.z, 0.0f, 1e-5f);
    }
    // Raw, unnormalised targets (as the game bumps them) mean their normalised rotation.
    EXPECT_NEAR(eng::DriveEquilibrium(glm::quat(1.0f, 0.5f, 0.0f, 0.0f)).x, -2.0f * std::atan(0.5f), 1e-5f);
    EXPECT_EQ(eng::DriveEquilibrium(glm::quat(0.0f, 0.0f, 0.0f, 0.0f)), glm::vec3(0.0f));
}

TEST(JointDriveMath, ImplicitRowMatchesABackwardEulerSpring) {
    // One row alone: the solver's impulse D·(v* − v0)/(1 + cfm) must equal the implicit one.
    const float k = 1000.0f, d = 100.0f, h = 0.01f, D = 0.03f, e = 0.4f, v0 = -1.5f;
    const eng::DriveRow row = eng::ImplicitDriveRow(k, d, h, D, e);
    ASSERT_EQ(row.kind, eng::DriveRow::Kind::Motor);
    const float solver = D * (row.targetVelocity - v0) / (1.0f + row.cfm);
    const float v1 = v0 + solver / D;  // new speed
    const float implicit = h * (-k * (e + h * v1) - d * v1);
    EXPECT_NEAR(solver, implicit, 1e-5f);
    // Soft rows would make the solver diverge; they stay explicit springs.
    EXPECT_EQ(eng::ImplicitDriveRow(1.0f, 0.1f, h, D, e).kind, eng::DriveRow::Kind::Spring);
    EXPECT_EQ(eng::ImplicitDriveRow(0.0f, 0.0f, h, D, e).kind, eng::DriveRow::Kind::None);
    EXPECT_NEAR(eng::WrapAngle(2.0f * kPi + 0.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(eng::WrapAngle(-kPi - 0.25f), kPi - 0.25f, 1e-5f);
}

TEST_F(JointTest, DrivesHoldALightLimbAtItsTarget) {
    struct Case {
        float target;
        glm::vec3 expectDown;  // where the limb's lower end points
    } cases[] = {
        {0.0f, {0.0f, -1.0f, 0.0f}},
        // A positive X target swings the limb's foot forwards (+z) about +X.
        {0.8f, {0.0f, -std::cos(0.8f), std::sin(0.8f)}},
        {-0.8f, {0.0f, -std::cos(0.8f), -std::sin(0.8f)}},
    };
    for (const Case& c : cases) {
        scene().DestroyAll();
        auto* j = Limb({0.0f, 2.0f, 0.0f});
        j->SetTargetRotation(AboutX(c.target));
        Seconds(2.0f);
        ASSERT_TRUE(j->simulated());
        const glm::vec3 down = j->transform().rotation() * glm::vec3(0, -1, 0);
        EXPECT_NEAR(glm::distance(down, c.expectDown), 0.0f, 0.03f) << c.target;
        EXPECT_NEAR(XAngle(j->currentRotation()), c.target, 0.03f);
        // The top end stays at the anchor.
        EXPECT_NEAR(glm::distance(j->transform().TransformPoint({0, 0.3f, 0}), glm::vec3(0, 2.3f, 0)), 0.0f,
                    0.01f);
    }
}

TEST_F(JointTest, TargetsCanChangeWhileRunningAndSpinThroughFullTurns) {
    auto* j = Limb({0.0f, 2.0f, 0.0f});
    j->SetAngularXDrive({150.0f, 10.0f});
    // Two full turns in one second, as a weapon arm spins.
    float last = 0.0f, travelled = 0.0f;
    for (int i = 1; i <= 50; ++i) {
        j->SetTargetRotation(AboutX(4.0f * kPi * i / 50.0f));
        Steps(1);
        const float now = XAngle(j->currentRotation());
        travelled += eng::WrapAngle(now - last);
        last = now;
    }
    EXPECT_GT(travelled, 3.0f * kPi);
}

TEST_F(JointTest, LimitsStopTheDriveInTheTargetsSign) {
    auto* j = Limb({0.0f, 2.0f, 0.0f});
    j->SetAngularMotion(Motion::Limited, Motion::Limited, Motion::Limited);
    j->SetAngularXLimits(-0.3f, 0.5f);
    for (float target : {1.5f, -1.5f}) {
        j->SetTargetRotation(AboutX(target));
        Seconds(1.5f);
        const float expect = target > 0 ? 0.5f : -0.3f;
        EXPECT_NEAR(XAngle(j->currentRotation()), expect, 0.05f) << target;
    }
}

TEST_F(JointTest, WithoutDrivesTheLimbHangsAndSwingsFreely) {
    auto* j = Limb({0.0f, 2.0f, 0.0f});
    j->SetAngularXDrive({});
    j->SetAngularYZDrive({});
    j->GetComponent<eng::Rigidbody>()->SetVelocity({0.0f, 0.0f, 1.0f});
    Seconds(0.3f);
    EXPECT_GT(std::abs(XAngle(j->currentRotation())), 0.1f);
}

TEST_F(JointTest, MaximumForceCapsTheDrive) {
    // Weightless, so only the drive acts: a 1 N·m cap on a bar of inertia about 0.03 kg·m².
    auto* j = Limb({0.0f, 2.0f, 0.0f});
    auto* rb = j->GetComponent<eng::Rigidbody>();
    rb->SetUseGravity(false);
    Steps(1);
    // It turns about the anchor, 0.3 m from its centre.
    const float inertia = rb->inertiaTensor().x + rb->mass() * 0.3f * 0.3f;
    j->SetAngularXDrive({1000.0f, 100.0f, 1.0f});
    j->SetTargetRotation(AboutX(1.0f));
    Steps(5);  // 0.1 s at most 1 N·m
    const float speed = std::abs(rb->angularVelocity().x);
    EXPECT_NEAR(speed, 1.0f * 0.1f / inertia, 0.1f * 0.1f / inertia);
    // Uncapped, the same drive is far quicker.
    j->SetTargetRotation(AboutX(-1.0f));
    j->SetAngularXDrive({1000.0f, 100.0f});
    Steps(2);
    EXPECT_GT(std::abs(rb->angularVelocity().x), 5.0f);
}

TEST_F(JointTest, JointBetweenTwoBodiesKeepsThemTogether) {
    Platform();
    auto* upper = scene().CreateObject("upper");
    upper->transform().SetPosition({0.0f, 1.5f, 0.0f});
    upper->AddComponent<eng::Rigidbody>();
    upper->AddComponent<eng::BoxCollider>()->SetSize({0.2f, 0.6f, 0.2f});
    auto* lower = Limb({0.0f, 0.9f, 0.0f}, upper->GetComponent<eng::Rigidbody>());
    lower->SetAngularXDrive({});
    lower->SetAngularYZDrive({});
    upper->GetComponent<eng::Rigidbody>()->SetVelocity({1.0f, 0.0f, 0.0f});
    Seconds(2.0f);
    // The anchor points of both bodies still coincide.
    const glm::vec3 onLower = lower->transform().TransformPoint({0, 0.3f, 0});
    const glm::vec3 onUpper = upper->transform().TransformPoint({0, -0.3f, 0});
    EXPECT_LT(glm::distance(onLower, onUpper), 0.02f);
    // Destroying the connected body leaves a working scene (the joint holds to the world).
    scene().Destroy(upper);
    Seconds(0.5f);
    EXPECT_TRUE(std::isfinite(lower->transform().position().y));
}

TEST_F(JointTest, ProjectionKeepsAYankedChainWithinItsDistance) {
    // A heavy body stopped dead every step while a chain of light limbs hangs from it: the limbs'
    // speed parts the chain faster than the solver closes it, unless the joints project.
    auto chainGap = [&](float projection) {
        auto* root = Box("root", {0.0f, 3.0f, 0.0f}, glm::vec3(0.3f));
        auto* rootBody = root->GetComponent<eng::Rigidbody>();
        rootBody->SetMass(20.0f);
        rootBody->SetUseGravity(false);
        std::vector<eng::ConfigurableJoint*> chain;
        eng::Rigidbody* up = rootBody;
        for (int i = 0; i < 3; ++i) {
            chain.push_back(Limb({0.0f, 2.55f - 0.6f * static_cast<float>(i), 0.0f}, up));
            chain.back()->SetProjectionDistance(projection);
            up = chain.back()->GetComponent<eng::Rigidbody>();
        }
        Steps(5);
        for (auto* j : chain) j->GetComponent<eng::Rigidbody>()->SetVelocity({0.0f, 0.0f, 30.0f});
        float largest = 0.0f;
        for (int i = 0; i < 20; ++i) {
            rootBody->SetVelocity(glm::vec3(0.0f));
            Steps(1);
            for (auto* j : chain) {
                const auto& connected = j->connectedBody()->transform();
                const glm::vec3 onConnected = connected.TransformPoint(
                    j == chain.front() ? glm::vec3(0, -0.15f, 0) : glm::vec3(0, -0.3f, 0));
                largest =
                    std::max(largest, glm::distance(j->transform().TransformPoint(j->anchor()), onConnected));
            }
        }
        scene().Destroy(root);
        for (auto* j : chain) scene().Destroy(&j->gameObject());
        Steps(1);
        return largest;
    };
    const float loose = chainGap(std::numeric_limits<float>::infinity());
    const float held = chainGap(0.01f);
    EXPECT_GT(loose, 0.02f) << "the scene must part an unprojected chain to show anything";
    EXPECT_LE(held, 0.0101f);

    test::LogCatcher log;
    auto* j = Limb({0.0f, 2.0f, 0.0f});
    j->SetProjectionDistance(-1.0f);
    j->SetProjectionDistance(std::nanf(""));
    EXPECT_EQ(log.Count("refused projection distance"), 2);
    EXPECT_EQ(j->projectionDistance(), std::numeric_limits<float>::infinity());
}

TEST_F(JointTest, BadJointSettingsAreRefused) {
    test::LogCatcher log;
    auto* j = Limb({0.0f, 2.0f, 0.0f});
    const float nan = std::nanf("");
    j->SetTargetRotation(glm::quat(nan, 0, 0, 0));
    j->SetAngularXDrive({nan, 1.0f});
    j->SetAngularYZDrive({-5.0f, 1.0f});
    j->SetAngularXLimits(1.0f, -1.0f);
    j->SetAxis(glm::vec3(0.0f));
    j->SetAnchor({nan, 0, 0});
    EXPECT_EQ(log.Count("refused"), 6);
    Seconds(0.5f);
    EXPECT_NEAR(XAngle(j->currentRotation()), 0.0f, 0.02f);
}

}  // namespace
