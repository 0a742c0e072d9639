/*
 * Runs small scenes frame by frame and checks hook order, destruction, cloning, name lookup, scene
 * loading and parenting. Tracer components append to the vector behind gTrace, which the SceneTest
 * fixture owns, and a test clears it between stages so that each comparison covers one stage.
 * Creating or activating something can write entries at once, while Start and the frame phases
 * need engine.Step or Frames. Tests that depend on the number of fixed steps pass an exact time to
 * Step. The clone test reads references held by Holder instead of the trace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Scene.h"
#include "support/TestEngine.h"

namespace {

// Borrowed from the running SceneTest and null outside it, which is why the hooks check it before
// writing.
std::vector<std::string>* gTrace = nullptr;

// Writes each life-cycle call into the trace as "<name>.<hook>".
class Tracer : public eng::Component {
public:
    ENG_COMPONENT(Tracer)
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (gTrace) gTrace->push_back(name() + "." + hook);
    }
};

class Holder : public eng::Component {
public:
    ENG_COMPONENT(Holder)
    eng::Ref<eng::GameObject> object;
    eng::Ref<Holder> peer;
    std::vector<eng::Ref<eng::GameObject>> list;
    // Stays -1 until Awake runs, then holds 0 for an empty peer or 1 for a set one, so an Awake
    // that never ran can't be mistaken for an empty reference.
    int awakeSawPeer = -1;
    void Awake() override { awakeSawPeer = peer ? 1 : 0; }
};

class SceneTest : public test::EngineTest {
protected:
    SceneTest() { gTrace = &trace; }
    // This body runs before the trace member and the EngineTest base are destroyed, so a hook
    // fired during the base's teardown finds null instead of a dead vector.
    ~SceneTest() override { gTrace = nullptr; }
    std::vector<std::string> trace;
    // Compares whole entries: counting "a.Update" takes in neither "a.LateUpdate" nor "ba.Update".
    int Count(const std::string& entry) const { return static_cast<int>(std::count(trace.begin(), trace.end(), entry)); }
};

TEST_F(SceneTest, LifeCycleRunsInFrameOrder) {
    scene().CreateObject("a")->AddComponent<Tracer>();
    // Awake and OnEnable have run by the time AddComponent returns; Start waits for the first step
    // below.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    trace.clear();
    // One 1/50 s frame holds exactly one fixed step.
    engine.Step(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    trace.clear();
    engine.Step(0.01f);  // half a fixed step: no FixedUpdate this frame
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

// A class that inherits its phases, one that overrides a single phase out of sight, one with none.
class QuietTracer : public Tracer {
public:
    ENG_COMPONENT(QuietTracer)
};
class LateOnly : public eng::Component {
public:
    ENG_COMPONENT(LateOnly)

protected:
    void LateUpdate() override {
        if (gTrace) gTrace->push_back(name() + ".LateUpdate");
    }
};
// Destroys its target at once from inside Update, which shortens the scene's lists mid-phase.
class ImmediateKiller : public eng::Component {
public:
    ENG_COMPONENT(ImmediateKiller)
    eng::GameObject* target = nullptr;
    void Update() override {
        if (target) gameObject().scene().DestroyImmediate(target);
        // A raw pointer doesn't empty itself when its object dies, so without this the next Update
        // would pass a dead object to DestroyImmediate.
        target = nullptr;
    }
};

TEST_F(SceneTest, EachPhaseCallsOnlyTheClassesThatOverrideItInCreationOrder) {
    // The mask is read from bare components that belong to no object, so it has to follow from the
    // class alone.
    EXPECT_EQ(Tracer().FramePhases(), eng::kFixedUpdatePhase | eng::kUpdatePhase | eng::kLateUpdatePhase);
    EXPECT_EQ(QuietTracer().FramePhases(), Tracer().FramePhases());
    EXPECT_EQ(LateOnly().FramePhases(), unsigned(eng::kLateUpdatePhase));
    // Holder writes no trace, so this mask is what shows it has no phase; its absence from the
    // list below would prove nothing.
    EXPECT_EQ(Holder().FramePhases(), 0u);

    scene().CreateObject("a")->AddComponent<Tracer>();
    scene().CreateObject("b")->AddComponent<LateOnly>();
    scene().CreateObject("c")->AddComponent<Holder>();
    scene().CreateObject("d")->AddComponent<QuietTracer>();
    // The first step also records Start for "a" and "d". Clearing after it leaves a second step
    // made up of phase calls alone.
    engine.Step(0.02f);
    trace.clear();
    engine.Step(0.02f);
    // One phase finishes for all objects before the next begins, and inside a phase the objects
    // follow creation order: "b" joins between "a" and "d" in LateUpdate.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.FixedUpdate", "d.FixedUpdate", "a.Update", "d.Update",
                                               "a.LateUpdate", "b.LateUpdate", "d.LateUpdate"}));

    // Destroyed at once in the middle of Update: the rest of the frame goes on without it.
    auto* killer = scene().CreateObject("killer")->AddComponent<ImmediateKiller>();
    auto* victims = scene().CreateObject("victims");
    for (const char* n : {"v1", "v2", "v3"})
        scene().CreateObject(n, &victims->transform())->AddComponent<Tracer>();
    // Gets the victims' Start out of the way while the killer still has no target.
    Frames(1);
    killer->target = victims;
    trace.clear();
    engine.Step(0.02f);
    // The killer was created before the victims, so its Update comes first and "v1" never reaches
    // its own in this step. Counts can't be negative, so a sum of 0 means each of the three is 0.
    EXPECT_EQ(Count("v1.Update") + Count("v1.LateUpdate") + Count("v3.LateUpdate"), 0);
    EXPECT_EQ(Count("a.LateUpdate"), 1);
    EXPECT_EQ(Count("v1.OnDestroy"), 1);
}

TEST_F(SceneTest, InactiveObjectWakesOnFirstActivationAndDisableStopsTicks) {
    auto* go = scene().CreateObject("a");
    go->SetActive(false);
    auto* t = go->AddComponent<Tracer>();
    // The object was switched off before the component was added, so even Awake is held back.
    EXPECT_TRUE(trace.empty());
    go->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frames(1);
    t->SetEnabled(false);
    trace.clear();
    Frames(3);
    EXPECT_TRUE(trace.empty());
    t->SetEnabled(true);
    go->SetActive(false);
    // Enabling the component gives OnEnable and switching off its object gives OnDisable. Awake
    // doesn't appear again, since it already ran on the first activation.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.OnEnable", "a.OnDisable"}));
}

TEST_F(SceneTest, DestroyIsDeferredAndHandlesReadEmptyAfterwards) {
    auto* parent = scene().CreateObject("parent");
    auto* child = scene().CreateObject("child", &parent->transform());
    parent->AddComponent<Tracer>();
    child->AddComponent<Tracer>();
    eng::Ref<eng::GameObject> parentRef(parent), childRef(child);
    // Handles to the parent, the child and a component on the child show that destroying the
    // parent empties all three kinds.
    eng::Ref<Tracer> tracerRef(child->GetComponent<Tracer>());
    Frames(1);
    trace.clear();
    scene().Destroy(parent);
    EXPECT_TRUE(parentRef) << "the object lives until the end of the frame";
    EXPECT_TRUE(parent->destroyed());
    Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(tracerRef);
    EXPECT_EQ(Count("parent.OnDestroy"), 1);
    EXPECT_EQ(Count("child.OnDestroy"), 1);
    EXPECT_EQ(Count("child.Update"), 1) << "it lives, and ticks, until the end of the frame it was destroyed in";
    EXPECT_EQ(scene().Find("parent"), nullptr);
}

class SelfDestroyer : public eng::Component {
public:
    ENG_COMPONENT(SelfDestroyer)
    eng::Ref<eng::GameObject> victim;
    void Update() override {
        gameObject().scene().Destroy(&gameObject());
        gameObject().scene().Destroy(&gameObject());  // twice is harmless
        if (victim) gameObject().scene().Destroy(victim.Get());
        // Spawning after asking for its own destruction checks that the scene still accepts new
        // objects mid-Update. Were this component to live for another frame, it would spawn a
        // second one.
        gameObject().scene().CreateObject("spawned")->AddComponent<Tracer>();
    }
    void OnDestroy() override {
        // Destroying more from OnDestroy is picked up in the same frame.
        if (auto* o = gameObject().scene().Find("late")) gameObject().scene().Destroy(o);
    }
};

TEST_F(SceneTest, DestroyingDuringCallbacksIsSafe) {
    auto* victim = scene().CreateObject("victim");
    victim->AddComponent<Tracer>();
    scene().CreateObject("late");
    auto* killer = scene().CreateObject("killer")->AddComponent<SelfDestroyer>();
    killer->victim = victim;
    Frames(1);
    EXPECT_EQ(scene().Find("killer"), nullptr);
    EXPECT_EQ(scene().Find("victim"), nullptr);
    EXPECT_EQ(scene().Find("late"), nullptr);
    EXPECT_NE(scene().Find("spawned"), nullptr);
    Frames(1);
    // Exactly one Start after two frames: the object created mid-Update is started once, and the
    // killer was gone before it could spawn another.
    EXPECT_EQ(Count("spawned.Start"), 1);
}

TEST_F(SceneTest, CloneRemapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
    auto* outside = scene().CreateObject("outside");
    auto* root = scene().CreateObject("root");
    auto* child = scene().CreateObject("child", &root->transform());
    child->transform().SetLocalPosition({1, 2, 3});
    auto* rootHolder = root->AddComponent<Holder>();
    auto* childHolder = child->AddComponent<Holder>();
    rootHolder->object = child;
    rootHolder->peer = childHolder;
    rootHolder->list = {eng::Ref<eng::GameObject>(child), eng::Ref<eng::GameObject>(outside)};
    childHolder->object = outside;
    // The two holders point at each other, so whichever is copied first refers to one that has no
    // copy yet. Remapping needs the full set of copies.
    childHolder->peer = rootHolder;

    auto* copy = scene().Instantiate(*root, {10, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, root);
    auto* copyChild = copy->transform().GetChild(0)->gameObject().GetComponent<Holder>();
    auto* copyRoot = copy->GetComponent<Holder>();
    ASSERT_TRUE(copyRoot && copyChild);
    EXPECT_EQ(copyRoot->object.Get(), &copyChild->gameObject());
    EXPECT_EQ(copyRoot->peer.Get(), copyChild);
    EXPECT_EQ(copyRoot->list[0].Get(), &copyChild->gameObject());
    // The list mixes both cases: entry 0 moves to the copied child, while entry 1 lies outside the
    // tree and keeps its target.
    EXPECT_EQ(copyRoot->list[1].Get(), outside);
    EXPECT_EQ(copyChild->object.Get(), outside);
    EXPECT_EQ(copyChild->peer.Get(), copyRoot);
    // Awake runs after the whole copy exists, so references are already valid there.
    EXPECT_EQ(copyRoot->awakeSawPeer, 1);
    // The child keeps its local (1, 2, 3) under a root placed at (10, 0, 0) with no rotation,
    // which gives (11, 2, 3).
    EXPECT_EQ(copyChild->transform().position(), glm::vec3(11, 2, 3));
    // The original is untouched.
    EXPECT_EQ(rootHolder->peer.Get(), childHolder);
}

TEST_F(SceneTest, CloneOfAnInactiveTemplateStaysAsleepUntilActivated) {
    auto* tmpl = scene().CreateObject("tmpl");
    tmpl->SetActive(false);
    tmpl->AddComponent<Tracer>();
    auto* copy = scene().Instantiate(*tmpl);
    EXPECT_TRUE(trace.empty());
    copy->SetActive(true);
    // The template itself is never activated, so these entries come from the copy, which carries
    // the template's name.
    EXPECT_EQ(trace, (std::vector<std::string>{"tmpl.Awake", "tmpl.OnEnable"}));
}

TEST_F(SceneTest, FindMatchesExactActiveNames) {
    auto* a = scene().CreateObject("GameManager");
    scene().CreateObject("gamemanager");
    EXPECT_EQ(scene().Find("GameManager"), a);
    a->SetActive(false);
    // "gamemanager" is still active here, so a null result shows both that inactive objects are
    // skipped and that case matters.
    EXPECT_EQ(scene().Find("GameManager"), nullptr);
}

TEST_F(SceneTest, SceneLoadDestroysAllButKeptObjects) {
    auto* kept = scene().CreateObject("kept");
    scene().CreateObject("child", &kept->transform());
    scene().CreateObject("level")->AddComponent<Tracer>();
    scene().KeepAcrossLoads(kept);
    bool built = false;
    // The callback captures the local flag by reference, so it has to run while this test is still
    // on the stack; the Frames call below sees to that.
    scene().LoadScene([&] {
        built = true;
        scene().CreateObject("new");
    });
    Frames(1);
    EXPECT_TRUE(built);
    EXPECT_NE(scene().Find("kept"), nullptr);
    EXPECT_NE(scene().Find("child"), nullptr);
    // "new" was never marked as kept, yet it survives: the load clears what was there before, not
    // what its callback builds.
    EXPECT_NE(scene().Find("new"), nullptr);
    EXPECT_EQ(scene().Find("level"), nullptr);
    EXPECT_EQ(Count("level.OnDestroy"), 1);
}

TEST_F(SceneTest, TransformParentingKeepsWorldPose) {
    auto* a = scene().CreateObject("a");
    auto* b = scene().CreateObject("b");
    a->transform().SetPosition({1, 0, 0});
    a->transform().SetLocalEulerAngles({0, 90, 0});
    b->transform().SetPosition({1, 0, 1});
    // In world axes b lies (0, 0, 1) from a. With a turned 90 degrees about y, that becomes an
    // offset along a's x axis, so b's local position has to be recomputed; keeping the old local
    // value would move it.
    b->transform().SetParent(&a->transform(), true);
    glm::vec3 p = b->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.z, 1, 1e-5);
    glm::vec3 back = a->transform().InverseTransformPoint(a->transform().TransformPoint({0.3f, 0.2f, 0.1f}));
    EXPECT_NEAR(back.x, 0.3f, 1e-5);
    EXPECT_NEAR(back.z, 0.1f, 1e-5);
    a->SetActive(false);
    // Only a's own flag was switched off; b reads as inactive through its parent.
    EXPECT_FALSE(b->activeInHierarchy());
}

}  // namespace
