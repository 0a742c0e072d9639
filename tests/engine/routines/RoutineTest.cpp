/*
 * Tests coroutines that a component starts and owns: when they resume and what ends them. The
 * coroutines append lines to the log of the Owner passed to them, while a test steps the engine
 * with Frames() and compares that log or asks the engine whether a handle still runs. A frame
 * counts as 1/60 s, so numbers of frames stand for seconds. The log lives in the component, so it
 * can be read only while the owner exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "support/TestEngine.h"

namespace {

class Owner : public eng::Component {
public:
    ENG_COMPONENT(Owner)
    std::vector<std::string> log;
};

// The last log line tells which wait holds the routine: "begin" the frame wait, "frame N" the
// scaled half second, "scaled" the real second.
eng::Routine Steps(Owner* o) {
    o->log.push_back("begin");
    co_await eng::WaitFrame{};
    o->log.push_back("frame " + std::to_string(eng::Time::frameCount()));
    co_await eng::WaitSeconds{0.5f};
    o->log.push_back("scaled");
    co_await eng::WaitRealSeconds{1.0f};
    o->log.push_back("real");
}

eng::Routine Inner(Owner* o) {
    o->log.push_back("inner");
    co_await eng::WaitFrame{};
    o->log.push_back("inner done");
}

eng::Routine Outer(Owner* o) {
    co_await Inner(o);
    o->log.push_back("outer done");
}

eng::Routine Forever(Owner* o) {
    for (;;) {
        o->log.push_back("tick");
        co_await eng::WaitFrame{};
    }
}

eng::Routine EndOfFrame(Owner* o) {
    co_await eng::WaitEndOfFrame{};
    o->log.push_back("end " + std::to_string(eng::Time::frameCount()));
}

class RoutineTest : public test::EngineTest {
protected:
    // Runs after the base fixture is built, so scene() is usable here; gtest builds a new fixture
    // for each test, so the log starts empty.
    Owner* owner = scene().CreateObject("owner")->AddComponent<Owner>();
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenResumesOnLaterFrames) {
    long startFrame = eng::Time::frameCount();
    owner->StartRoutine(Steps(owner));
    EXPECT_EQ(owner->log, std::vector<std::string>{"begin"});
    Frames(1);
    ASSERT_EQ(owner->log.size(), 2u);
    EXPECT_EQ(owner->log[1], "frame " + std::to_string(startFrame + 1));
    Frames(29);  // 0.483 s of the 0.5 s
    EXPECT_EQ(owner->log.size(), 2u);
    // 31 frames make 0.517 s; one past the exact 30 keeps float rounding from deciding the result.
    Frames(2);
    EXPECT_EQ(owner->log.back(), "scaled");
}

TEST_F(RoutineTest, ScaledWaitsHoldAtTimeScaleZeroButRealWaitsGoOn) {
    owner->StartRoutine(Steps(owner));
    Frames(1);
    eng::Time::SetTimeScale(0.0f);
    // Two real seconds, four times the scaled wait, yet the routine must not move.
    Frames(120);
    EXPECT_EQ(owner->log.back(), "frame 1");
    eng::Time::SetTimeScale(1.0f);
    Frames(31);
    EXPECT_EQ(owner->log.back(), "scaled");
    eng::Time::SetTimeScale(0.0f);
    Frames(61);
    EXPECT_EQ(owner->log.back(), "real");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    owner->StartRoutine(Outer(owner));
    EXPECT_EQ(owner->log, std::vector<std::string>{"inner"});
    Frames(1);
    // Both lines come in one frame: the outer routine resumes as soon as the inner ends. The extra
    // parentheses keep the macro from splitting at the commas.
    EXPECT_EQ(owner->log, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

TEST_F(RoutineTest, DisablingOrDestroyingTheOwnerStopsItsRoutines) {
    owner->StartRoutine(Forever(owner));
    Frames(2);
    // One tick at the start and one for each of the two frames.
    EXPECT_EQ(owner->log.size(), 3u);
    owner->gameObject().SetActive(false);
    Frames(3);
    EXPECT_EQ(owner->log.size(), 3u);
    owner->gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(owner->log.size(), 3u) << "a stopped routine does not come back";

    auto h = owner->StartRoutine(Forever(owner));
    EXPECT_TRUE(engine.routines().IsRunning(h));
    // From here on only the handle and the engine are asked, not the destroyed owner.
    scene().Destroy(&owner->gameObject());
    Frames(1);
    EXPECT_FALSE(engine.routines().IsRunning(h));
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, StopRoutineCancelsOnlyThatRoutine) {
    auto a = owner->StartRoutine(Forever(owner));
    auto b = owner->StartRoutine(Steps(owner));
    owner->StopRoutine(a);
    owner->StopRoutine(a);  // again: nothing
    owner->StopRoutine(0);  // no handle: nothing
    Frames(1);
    EXPECT_FALSE(engine.routines().IsRunning(a));
    EXPECT_TRUE(engine.routines().IsRunning(b));
}

TEST_F(RoutineTest, EndOfFrameWaitsRunInTheSameFrameAfterRendering) {
    Frames(1);
    long f = eng::Time::frameCount();
    owner->StartRoutine(EndOfFrame(owner));
    Frames(1);
    EXPECT_EQ(owner->log, std::vector<std::string>{"end " + std::to_string(f + 1)});
}

eng::Routine DisableSelf(Owner* o) {
    o->log.push_back("before");
    co_await eng::WaitFrame{};
    o->gameObject().SetActive(false);  // stops this very routine
    o->log.push_back("after");
    co_await eng::WaitFrame{};
    o->log.push_back("never");
}

TEST_F(RoutineTest, ARoutineThatDisablesItsOwnerEndsAtItsNextWait) {
    owner->StartRoutine(DisableSelf(owner));
    Frames(3);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"before", "after"}));
}

TEST_F(RoutineTest, InactiveOwnerCannotStartARoutine) {
    owner->gameObject().SetActive(false);
    // The empty log shows that the body did not run even to its first wait.
    EXPECT_EQ(owner->StartRoutine(Forever(owner)), 0u);
    EXPECT_TRUE(owner->log.empty());
}

}  // namespace
