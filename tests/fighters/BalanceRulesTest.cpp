// The balance rules on a posed body: every part is made kinematic, so the test decides where the
// centre of mass and the feet are.
#include <gtest/gtest.h>

#include <cmath>

#include "RagdollScene.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace {

class BalanceRulesTest : public test::RagdollTest {
protected:
    BalanceRulesTest() {
        fighter = Spawn({0.0f, 0.0f, 0.0f}, 0.0f, false);
        for (auto* rb : fighter->GetComponentsInChildren<eng::Rigidbody>()) rb->SetIsKinematic(true);
    }
    ink::Example& ex() { return Ragdoll(fighter); }
    // Feet at r and l along the walking axis, the pelvis at height y (the legs and upper body with it).
    void Pose(float r, float l, float y = ink::RagdollPrefab::kPelvisHeight) {
        auto place = [](eng::GameObject& part, float z) {
            glm::vec3 p = part.transform().localPosition();
            part.transform().SetLocalPosition({p.x, p.y, z});
        };
        place(Part(fighter, 6), r);
        place(Part(fighter, 9), l);
        glm::vec3 p = Part(fighter, 0).transform().localPosition();
        Part(fighter, 0).transform().SetLocalPosition({p.x, y, p.z});
        Frames(3);  // at least one physics step, so the bodies are where the parts are
    }
    eng::GameObject* fighter = nullptr;
};

TEST_F(BalanceRulesTest, FlagsFollowTheCentreOfMassAgainstTheFeet) {
    // The body's parts other than the feet stay at z = 0, so the centre of mass sits a little
    // towards the feet (they weigh 2 % each). Forward tolerance FallFactor 0.6, backward 0.8.
    struct Case {
        float r, l, pelvis;
        bool walkF, walkB, falling, fall;
    } cases[] = {
        {0.015f, -0.015f, 1.02f, false, false, false, false},  // standing over its feet
        {0.3f, -0.3f, 1.02f, false, false, false, false},      // between its feet, wide
        {-0.3f, -0.3f, 1.02f, true, false, false, false},      // leaning forward
        {-0.7f, -0.7f, 1.02f, true, false, true, false},       // past the forward tolerance
        {0.3f, 0.3f, 1.02f, false, true, false, false},        // leaning back
        {0.7f, 0.7f, 1.02f, false, true, false, false},        // back, but within the larger tolerance
        {0.95f, 0.95f, 1.02f, false, true, true, false},       // past the backward tolerance
        {-0.7f, 0.1f, 1.02f, false, false, false, false},      // one foot each side
        {0.015f, -0.015f, 0.45f, false, false, false, true},   // lying low: fallen
    };
    for (const Case& c : cases) {
        Pose(c.r, c.l, c.pelvis);
        const std::string at = "feet " + std::to_string(c.r) + ", " + std::to_string(c.l) + " pelvis " +
                               std::to_string(c.pelvis) + " com " + std::to_string(ex().COM.z);
        EXPECT_EQ(ex().WalkF, c.walkF) << at;
        EXPECT_EQ(ex().WalkB, c.walkB) << at;
        EXPECT_EQ(ex().Falling, c.falling) << at;
        EXPECT_EQ(ex().Fall, c.fall) << at;
        // The marker follows the centre of mass.
        EXPECT_LT(glm::distance(Part(fighter, 10).transform().position(), ex().COM), 1e-4f);
    }
}

TEST_F(BalanceRulesTest, FallingLimpensTheUpperBody) {
    Pose(-0.7f, -0.7f);
    EXPECT_EQ(ex().JointParts[1]->angularXDrive(), ex().Spring0);
    EXPECT_EQ(ex().LegsHeight, 5.0f);
    Pose(0.015f, -0.015f);
    EXPECT_EQ(ex().JointParts[1]->angularXDrive(), ex().Spring1000);
    EXPECT_EQ(ex().JointParts[1]->angularYZDrive(), ex().Spring300);
    EXPECT_EQ(ex().JointParts[3]->angularYZDrive(), ex().Spring150);
    EXPECT_EQ(ex().LegsHeight, 1.0f);
}

TEST_F(BalanceRulesTest, StandingOverItsFeetItsLegsAndPelvisReturnToRest) {
    Pose(0.015f, -0.015f);
    const glm::quat bent = glm::angleAxis(0.6f, glm::vec3(1, 0, 0));
    for (int j : {0, 4, 5, 7, 8}) ex().JointParts[j]->SetTargetRotation(bent);
    ex().StepR = true;
    Frames(60);
    EXPECT_FALSE(ex().StepR);
    for (int j : {0, 4, 5, 7, 8})
        EXPECT_GT(std::abs(glm::dot(ex().JointParts[j]->targetRotation(), glm::quat(1, 0, 0, 0))), 0.999f)
            << j;
}

TEST_F(BalanceRulesTest, FallenTheStandUpArmIsPushedUntilItsLimit) {
    struct Case {
        float feet;  // both feet there, pelvis low
        float step, limit;
    } cases[] = {{-0.7f, 0.07f, 1.7f}, {0.95f, -0.09f, -1.7f}};
    for (const Case& c : cases) {
        Pose(c.feet, c.feet, 0.45f);
        ASSERT_TRUE(ex().Fall && ex().Falling);
        ex().JointParts[3]->SetTargetRotation(glm::quat(1, 0, 0, 0));
        // Frame by frame it grows by one step, then stops once past the limit.
        float last = ex().JointParts[3]->targetRotation().x;
        int steps = 0;
        for (int i = 0; i < 40; ++i) {
            engine.Step(1.0f / 60.0f);
            const float x = ex().JointParts[3]->targetRotation().x;
            if (x != last) {
                EXPECT_NEAR(x - last, c.step, 1e-5f);
                ++steps;
            }
            last = x;
        }
        const int expected = static_cast<int>(std::ceil(c.limit / c.step - 1e-4f));
        EXPECT_EQ(steps, expected);
        EXPECT_GE(std::abs(last), 1.7f);
        EXPECT_EQ(ex().JointParts[3]->angularXDrive(), ex().Spring320);
    }
}

}  // namespace
