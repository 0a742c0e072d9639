// Hard hits must not tear a fighter apart: every joint's two anchors stay close together through a
// series of hard knocks. Before the push was shared by the whole body they parted by 25 cm.
#include <gtest/gtest.h>

#include <cstdio>

#include "RagdollScene.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace {

class JointHoldTest : public test::RagdollTest {
protected:
    struct Tie {
        eng::Transform* part = nullptr;
        eng::Transform* connected = nullptr;
        glm::vec3 anchor{0.0f}, connectedAnchor{0.0f};
    };
    // Each joint's anchor as its connected body holds it in the rest pose.
    std::vector<Tie> Ties(eng::GameObject* fighter) {
        std::vector<Tie> ties;
        for (const auto& ref : Ragdoll(fighter).JointParts) {
            const eng::ConfigurableJoint* joint = ref.Get();
            if (!joint || !joint->connectedBody()) continue;
            Tie t;
            t.part = &joint->gameObject().transform();
            t.connected = &joint->connectedBody()->gameObject().transform();
            t.anchor = joint->anchor();
            t.connectedAnchor = t.connected->InverseTransformPoint(t.part->TransformPoint(t.anchor));
            ties.push_back(t);
        }
        return ties;
    }
    static float Largest(const std::vector<Tie>& ties) {
        float largest = 0.0f;
        for (const Tie& t : ties)
            largest = std::max(largest, glm::distance(t.part->TransformPoint(t.anchor),
                                                      t.connected->TransformPoint(t.connectedAnchor)));
        return largest;
    }
};

TEST_F(JointHoldTest, HardHitsLeaveEveryJointWithinTwoCentimetres) {
    auto* fighter = Spawn();
    const std::vector<Tie> ties = Ties(fighter);
    ASSERT_GE(ties.size(), 9u);
    Seconds(1.0f);
    float largest = Largest(ties);
    // Hits well over the hard-hit force, from the front, from behind and from below-front, as the
    // spinning weapons deal them; the fighter may fly, but in one piece.
    const glm::vec3 directions[] = {{0, 0, 1}, {0, 0, -1}, glm::normalize(glm::vec3(0.3f, 0.5f, 1.0f))};
    for (const glm::vec3& dir : directions) {
        Ragdoll(fighter).AddHitForce(dir, 600.0f);
        for (int i = 0; i < 60; ++i) {
            engine.Step(1.0f / 60.0f);
            largest = std::max(largest, Largest(ties));
        }
    }
    std::printf("largest joint separation under hard hits: %.4f m\n", largest);
    // The walk holds the pelvis back for the frames after a hit (it sets the pelvis's speed each
    // frame), which alone parted the joints by 3.2 cm; the joints' projection pulls them together.
    EXPECT_LT(largest, 0.02f);
}

}  // namespace
