/*
 * Schedules callbacks on the shared DelayManager and steps the engine by hand, so the frame or
 * time at which each one runs can be checked exactly. Scaled delays follow the time scale set
 * through TimeManager, while the unscaled ones run on real seconds and hand back a timer.
 * ExecuteInTime returns a handle for StopExecuter, with 0 standing for a delay that already ran.
 * Callbacks capture test locals by reference, so a delay must have run or been stopped before
 * those locals go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "src/core/DelayManager.h"
#include "src/core/TimeManager.h"
#include "support/TestEngine.h"

namespace {

class DelayManagerTest : public test::EngineTest {
protected:
    ink::DelayManager& delays() { return *ink::DelayManager::Instance(); }
    // Steps frames until the flag is set; the scaled seconds it took, or -1.
    float SecondsUntil(const bool& flag, float dt, int maxFrames = 1000) {
        // Both readings come from the scaled clock, so frames stepped at a time scale of 0 would
        // add nothing to the result.
        const float start = eng::Time::time();
        for (int i = 0; i < maxFrames && !flag; ++i) engine.Step(dt);
        return flag ? eng::Time::time() - start : -1.0f;
    }
};

TEST_F(DelayManagerTest, ANegativeDelayRunsAtOnceAndZeroWaitsForALaterFrame) {
    bool ran = false;
    // The callback runs inside the call, which leaves nothing to cancel, hence the handle 0.
    EXPECT_EQ(delays().ExecuteInTime(-1.0f, [&] { ran = true; }), 0u);
    EXPECT_TRUE(ran);

    ran = false;
    const long frame = eng::Time::frameCount();
    long ranAt = -1;
    EXPECT_NE(delays().ExecuteInTime(0.0f,
                                     [&] {
                                         ran = true;
                                         ranAt = eng::Time::frameCount();
                                     }),
              0u);
    EXPECT_FALSE(ran);
    Frames(1);
    EXPECT_TRUE(ran);
    // A zero delay skips the rest of the current frame and lands in the very next one, not two
    // frames on.
    EXPECT_EQ(ranAt, frame + 1);
}

TEST_F(DelayManagerTest, ScaledDelaysFollowTheTimeScale) {
    struct Row {
        float scale;
        float delay;
        int framesOfQuarterSecond;  // real frames of 0.25 s until the callback
    };
    // Each frame adds 0.25 times the scale: at 0.5 that is 0.125, so a delay of 1 takes 8 frames.
    // The last row rounds up, since 0.1 is already passed by the first 0.25 step.
    const Row rows[] = {{1.0f, 1.0f, 4}, {0.5f, 1.0f, 8}, {2.0f, 1.0f, 2}, {1.0f, 0.1f, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "scale " << row.scale << " delay " << row.delay);
        ink::TimeManager::SetTimeScale(row.scale);
        bool ran = false;
        delays().ExecuteInTime(row.delay, [&] { ran = true; });
        int frames = 0;
        // The cap of 100 turns a callback that does not come into a failed count instead of an
        // endless loop.
        while (!ran && frames < 100) {
            engine.Step(0.25f);
            ++frames;
        }
        EXPECT_EQ(frames, row.framesOfQuarterSecond);
    }
}

TEST_F(DelayManagerTest, ATimeScaleOfZeroHoldsAScaledDelay) {
    ink::TimeManager::SetTimeScale(0.0f);
    bool ran = false;
    delays().ExecuteInTime(0.5f, [&] { ran = true; });
    Frames(120);
    EXPECT_FALSE(ran);
    ink::TimeManager::SetTimeScale(1.0f);
    // The callback can only land on a frame, so the tolerance is a little over one 0.1 step.
    EXPECT_NEAR(SecondsUntil(ran, 0.1f), 0.5f, 0.11f);
}

TEST_F(DelayManagerTest, StopExecuterCancelsAndIgnoresFinishedOrAbsentHandles) {
    int a = 0, b = 0;
    const auto handleA = delays().ExecuteInTime(0.2f, [&] { ++a; });
    const auto handleB = delays().ExecuteInTime(0.5f, [&] { ++b; });
    delays().StopExecuter(handleB);
    Frames(30);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    int c = 0;
    delays().ExecuteInTime(0.2f, [&] { ++c; });
    // The delay for c is already waiting here, so a stale handle that matched a newer delay would
    // cancel it and leave c at 0.
    delays().StopExecuter(handleA);  // finished long ago
    delays().StopExecuter(0);        // "no handle" from a negative delay
    Frames(30);
    EXPECT_EQ(c, 1);
}

TEST_F(DelayManagerTest, DelaysDueInOneFrameRunInTheOrderTheyWereScheduled) {
    std::vector<int> order;
    // The lengths are out of order on purpose. One step of 0.32 makes them all due together, and
    // sorting by due time would give 3, 1, 4, 2, 0 instead of the order of scheduling.
    const float lengths[] = {0.30f, 0.25f, 0.27f, 0.0f, 0.26f};
    for (int i = 0; i < 5; ++i) delays().ExecuteInTime(lengths[i], [&order, i] { order.push_back(i); });
    delays().ExecuteInOneFrame([&order] { order.push_back(5); });
    engine.Step(0.32f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(DelayManagerTest, ManyStoppedDelaysNeverRunWhileTheOthersRunOnce) {
    // Enough of them that the scheduler drops stopped ones in bulk along the way, also while time is
    // frozen and the stopped ones still wait in its queue.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        ink::TimeManager::SetTimeScale(scale);
        std::vector<int> runs(600, 0);
        std::vector<eng::RoutineHandle> handles;
        for (int i = 0; i < 600; ++i)
            handles.push_back(
                delays().ExecuteInTime(0.01f * static_cast<float>(i % 50), [&runs, i] { ++runs[i]; }));
        // Every third delay is stopped, 200 of the 600, spread over lengths from 0 to 0.49 s.
        for (int i = 0; i < 600; i += 3) delays().StopExecuter(handles[i]);
        Frames(10);
        ink::TimeManager::SetTimeScale(1.0f);
        Frames(60);
        for (int i = 0; i < 600; ++i) ASSERT_EQ(runs[i], i % 3 == 0 ? 0 : 1) << i;
        // Stopped delays must leave the engine as well as the finished ones. It also means that no
        // callback still refers to runs when this round's vector is destroyed.
        EXPECT_EQ(engine.routines().count(), 0u);
    }
}

TEST_F(DelayManagerTest, OneFrameAndEndOfFrameDelays) {
    std::vector<std::string> order;
    // Scheduled from inside a frame (a component's tick), the end-of-frame one lands in that frame.
    struct Scheduler : eng::Component {
        ENG_COMPONENT(Scheduler)
        std::vector<std::string>* order = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            const long f = eng::Time::frameCount();
            auto* d = ink::DelayManager::Instance();
            d->ExecuteInOneFrame(
                [o = order, f] { o->push_back(eng::Time::frameCount() == f + 1 ? "next" : "wrong"); });
            d->ExecuteInEndOnFrame(
                [o = order, f] { o->push_back(eng::Time::frameCount() == f ? "end" : "wrong"); });
        }
        void LateUpdate() override {
            // Runs after Update in the same frame and writes only while the list is empty, so
            // "late" appears once and marks the point that the end-of-frame callback must come
            // after.
            if (order->empty()) order->push_back("late");
        }
    };
    delays().DummyCall();
    // The list has to be set before the first frame, as both Update and LateUpdate use it without
    // a check.
    scene().CreateObject("s")->AddComponent<Scheduler>()->order = &order;
    Frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"late", "end", "next"}));
}

TEST_F(DelayManagerTest, UnscaledDelayRunsInRealTimeAndStopsWithItsTimer) {
    ink::TimeManager::SetTimeScale(0.0f);
    bool ran = false, cancelled = false;
    auto timer = delays().ExecuteInTimeUnscaled(1.0f, [&] { ran = true; });
    delays().ExecuteInTimeUnscaled(1.0f, [&] { cancelled = true; })->Stop();
    timer.reset();  // the manager keeps it alive until it is done
    // Three frames make 0.75 s, short of the delay; the two after them bring it to 1.25 s, which
    // is one frame more than the second needs.
    Frames(3, 0.25f);
    EXPECT_FALSE(ran);
    Frames(2, 0.25f);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(cancelled);
}

TEST_F(DelayManagerTest, MissingCallbacksAreSkipped) {
    delays().ExecuteInOneFrame(nullptr);
    delays().ExecuteInEndOnFrame(nullptr);
    delays().ExecuteInTime(0.1f, nullptr);
    EXPECT_EQ(delays().ExecuteInTime(-1.0f, nullptr), 0u);
    delays().ExecuteInTimeUnscaled(0.1f, nullptr);
    // The deferred calls meet their missing callback only when they fall due, so frames have to
    // pass before this test proves anything about them.
    Frames(20);
}

}  // namespace
