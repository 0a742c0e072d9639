#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/scene/Fresh.h"
#include "engine/scene/Scene.h"
#include "support/TestEngine.h"

namespace {

// Authored fields and runtime state side by side, with no clone code of its own.
class Gadget : public eng::Component {
public:
    ENG_COMPONENT(Gadget)
    int speed = 1;
    std::vector<int> table;
    eng::Ref<eng::GameObject> aim;

    eng::Fresh<int> lives{3};
    eng::Fresh<std::vector<int>> seen;
    eng::Fresh<glm::quat> pose{1.0f, 0.0f, 0.0f, 0.0f};
    eng::Fresh<eng::Ref<eng::GameObject>> lastHit;
    int clonedCalls = 0;
    void OnCloned() override { ++clonedCalls; }
};

// A component grown later by a field, again with no clone code: the field travels with the clone.
class GrownGadget : public Gadget {
public:
    ENG_COMPONENT(GrownGadget)
    std::string label = "plain";
    eng::Fresh<float> timer;
};

class CloneFieldsTest : public test::EngineTest {};

TEST_F(CloneFieldsTest, AuthoredFieldsTravelAndRuntimeStateStartsOver) {
    auto* root = scene().CreateObject("Root");
    auto* child = scene().CreateObject("Child", &root->transform());
    auto* other = scene().CreateObject("Other");
    auto* g = root->AddComponent<GrownGadget>();
    g->speed = 7;
    g->table = {4, 5};
    g->aim = child;
    g->label = "tuned";
    Frames(1);
    g->lives = 1;
    g->lives += 5;
    g->seen.push_back(9);
    g->pose = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    g->lastHit = other;
    g->timer += 2.5f;

    auto* copy = scene().Instantiate(*root)->GetComponent<GrownGadget>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->speed, 7);
    EXPECT_EQ(copy->table, (std::vector<int>{4, 5}));
    EXPECT_EQ(copy->label, "tuned");
    ASSERT_NE(copy->aim.Get(), nullptr);
    EXPECT_NE(copy->aim.Get(), child);  // a reference inside the tree follows the copy
    EXPECT_EQ(copy->aim->name(), "Child");

    EXPECT_EQ(copy->lives, 3);  // the declared start, not the original's 6
    EXPECT_TRUE(copy->seen.empty());
    EXPECT_EQ(copy->pose.value(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(copy->lastHit.Get(), nullptr);
    EXPECT_EQ(copy->timer, 0.0f);
    EXPECT_EQ(copy->clonedCalls, 1);

    // The original keeps all of its own.
    EXPECT_EQ(g->lives, 6);
    EXPECT_EQ(g->seen.size(), 1u);
    EXPECT_EQ(g->lastHit.Get(), other);
    EXPECT_EQ(g->clonedCalls, 0);
}

TEST_F(CloneFieldsTest, AssigningOneFreshToAnotherCopiesTheValue) {
    eng::Fresh<int> a{2}, b{5};
    a = b;
    EXPECT_EQ(a, 5);
    eng::Fresh<int> c(a);  // a copy still starts over from a's own start
    EXPECT_EQ(c, 2);
}

}  // namespace
