/*
 * Checks how CustomUpdater hands out frame time and how the timers built on it behave. Listeners
 * join a scaled list or a real-time list, and each frame a pass calls the listed objects with that
 * list's delta. Timer and UnscaledTimer put themselves on a list at Start and leave it when they
 * stop, complete or are destroyed. The lists take plain pointers, so a listener has to be removed
 * before it goes out of scope.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/time/Time.h"
#include "src/core/CustomUpdater.h"
#include "src/core/TimeManager.h"
#include "src/core/Timer.h"
#include "src/core/UnscaledTimer.h"
#include "support/TestEngine.h"

namespace {

// Stores the delta before running onCall, so a call counts even when the hook removes this very
// listener.
struct Counter : ink::ICustomUpdate {
    std::vector<float> deltas;
    std::function<void()> onCall;
    void CustomUpdate(float dt) override {
        deltas.push_back(dt);
        if (onCall) onCall();
    }
};

class DispatchTest : public test::EngineTest {
protected:
    ink::CustomUpdater& updater() { return *ink::CustomUpdater::Instance(); }
    // Member pointers let one test body run against both lists, which must follow the same rules
    // for duplicates and removal.
    struct ListOps {
        const char* name;
        void (ink::CustomUpdater::*add)(ink::ICustomUpdate*);
        void (ink::CustomUpdater::*remove)(ink::ICustomUpdate*);
    };
    static constexpr ListOps kLists[] = {
        {"scaled", &ink::CustomUpdater::Register, &ink::CustomUpdater::Unregister},
        {"unscaled", &ink::CustomUpdater::RegisterUnscaled, &ink::CustomUpdater::UnregisterUnscaled},
    };
};

TEST_F(DispatchTest, ScaledListGetsTheScaledDeltaAndRealTimeListTheRealSeconds) {
    Counter scaled, real;
    updater().Register(&scaled);
    updater().RegisterUnscaled(&real);
    ink::TimeManager::SetTimeScale(0.5f);
    Frames(3, 0.25f);
    ASSERT_EQ(scaled.deltas.size(), 3u);
    // Half of the 0.25 s frame, while the real-time list below still gets the full 0.25.
    for (float d : scaled.deltas) EXPECT_FLOAT_EQ(d, 0.125f);
    // The real-time pass starts the frame after the dispatcher woke.
    ASSERT_EQ(real.deltas.size(), 3u);
    for (float d : real.deltas) EXPECT_FLOAT_EQ(d, 0.25f);
}

TEST_F(DispatchTest, RegisteringTwiceGivesTwoCallsAndOneUnregisterRemovesOne) {
    for (const auto& list : kLists) {
        SCOPED_TRACE(list.name);
        Counter c;
        (updater().*list.add)(&c);
        (updater().*list.add)(&c);
        Frames(2);  // the first frame may be spent starting the real-time pass
        c.deltas.clear();
        Frames(1);
        EXPECT_EQ(c.deltas.size(), 2u);
        (updater().*list.remove)(&c);
        c.deltas.clear();
        Frames(1);
        EXPECT_EQ(c.deltas.size(), 1u);
        (updater().*list.remove)(&c);
        (updater().*list.remove)(&c);  // not in the list any more: nothing happens
        c.deltas.clear();
        Frames(1);
        EXPECT_TRUE(c.deltas.empty());
    }
}

TEST_F(DispatchTest, RemovingDuringAPassSkipsNobodyElse) {
    for (const auto& list : kLists) {
        SCOPED_TRACE(list.name);
        Counter a, b, c, d;
        for (Counter* x : {&a, &b, &c, &d}) (updater().*list.add)(x);
        Frames(2);
        for (Counter* x : {&a, &b, &c, &d}) x->deltas.clear();
        // a leaves, then b takes c off: d must still be called, c must not.
        a.onCall = [&] { (updater().*list.remove)(&a); };
        b.onCall = [&] { (updater().*list.remove)(&c); };
        Frames(1);
        EXPECT_EQ(a.deltas.size(), 1u);
        EXPECT_EQ(b.deltas.size(), 1u);
        EXPECT_TRUE(c.deltas.empty());
        EXPECT_EQ(d.deltas.size(), 1u);
        // a and c are off the list by now; b and d must leave too, because the counters die with
        // this loop round.
        b.onCall = nullptr;
        (updater().*list.remove)(&b);
        (updater().*list.remove)(&d);
    }
}

TEST_F(DispatchTest, TimerOfOneSecondTickedByPointFourCompletesOnTheThirdTick) {
    ink::Timer timer(1.0f);
    std::vector<float> ticks;
    int completions = 0;
    timer.SubscribeOnTick([&](float d) { ticks.push_back(d); });
    timer.SubscribeOnComplete([&] { ++completions; });
    timer.Start();
    ink::TimeManager::SetTimeScale(2.0f);  // 0.2 s frames give scaled deltas of 0.4
    Frames(2, 0.2f);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_FLOAT_EQ(timer.CurrentValue(), 0.8f);
    Frames(1, 0.2f);
    // The sums run 0.4, 0.8, 1.2, so the third tick passes 1.0. It still reports the whole 0.4 and
    // is not cut to the 0.2 that was left.
    EXPECT_EQ(ticks, (std::vector<float>{0.4f, 0.4f, 0.4f}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.CurrentValue(), 0.0f);
    EXPECT_FALSE(updater().IsRegistered(&timer));
    // More frames after completion show that the timer has really left the list and neither ticks
    // nor completes again.
    Frames(3, 0.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(DispatchTest, CompleteFinishesARunningTimerAtOnceAndRestartNeedsNewCallbacks) {
    ink::Timer timer(3.0f);
    int first = 0, second = 0;
    timer.SubscribeOnComplete([&] { ++first; });
    timer.Start();
    timer.Complete();
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(timer.IsRunning());
    timer.Start();
    // A callback may be added after Start, as long as it is there before the timer completes.
    timer.SubscribeOnComplete([&] { ++second; });
    timer.Complete();
    EXPECT_EQ(first, 1);  // dropped after the first completion
    EXPECT_EQ(second, 1);
}

TEST_F(DispatchTest, PauseKeepsTheTimerListedButStillResumeGoesOn) {
    ink::Timer timer(1.0f);
    timer.Start();
    Frames(1, 0.25f);
    timer.Pause();
    Frames(4, 0.25f);
    // The four paused frames would have added 1.0 and finished the timer, but the value stays at
    // the 0.25 from before the pause.
    EXPECT_FLOAT_EQ(timer.CurrentValue(), 0.25f);
    EXPECT_TRUE(updater().IsRegistered(&timer));
    timer.Resume();
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(timer.CurrentValue(), 0.5f);
}

TEST_F(DispatchTest, StartingTwiceRestartsWithoutDoubleSpeed) {
    ink::Timer timer(10.0f);
    timer.Start();
    timer.Start();
    EXPECT_EQ(updater().scaledCount(), 1u);
    Frames(1, 0.25f);
    // A second list entry would bring two ticks a frame and give 0.5 here.
    EXPECT_FLOAT_EQ(timer.CurrentValue(), 0.25f);
    timer.Stop();
    EXPECT_EQ(updater().scaledCount(), 0u);
}

TEST_F(DispatchTest, ATimerDeletedWhileRunningLeavesTheList) {
    auto timer = std::make_unique<ink::UnscaledTimer>(5.0f);
    timer->Start();
    EXPECT_EQ(updater().unscaledCount(), 1u);
    // The destructor has to take the timer off the list, since the updater holds a bare pointer to
    // it.
    timer.reset();
    EXPECT_EQ(updater().unscaledCount(), 0u);
    Frames(3);  // nothing left to call into freed memory
}

TEST_F(DispatchTest, UnscaledTimerCompletesInRealTimeWhileTimeIsFrozen) {
    ink::TimeManager::SetTimeScale(0.0f);
    ink::UnscaledTimer timer(5.0f);
    int completions = 0;
    timer.SubscribeOnComplete([&] { ++completions; });
    timer.Start();
    Frames(19, 0.25f);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(timer.CurrentValue(), 4.75f);
    // Nineteen frames gave 4.75, and the twentieth reaches exactly 5.0, which already counts as
    // complete.
    Frames(1, 0.25f);
    EXPECT_EQ(completions, 1);
    // The scale was 0 before the first frame, so the scaled clock has not moved while the timer
    // ran its five seconds.
    EXPECT_EQ(eng::Time::time(), 0.0f);
}

TEST_F(DispatchTest, ATimerStartedByACompletionIsTickedInTheSamePass) {
    ink::UnscaledTimer first(0.5f);
    ink::UnscaledTimer retry(10.0f);
    long completedFrame = -1;
    std::vector<long> retryTickFrames;
    retry.SubscribeOnTick([&](float) { retryTickFrames.push_back(eng::Time::frameCount()); });
    first.SubscribeOnComplete([&] {
        completedFrame = eng::Time::frameCount();
        retry.Start();
    });
    first.Start();
    Frames(4, 0.25f);
    ASSERT_GE(completedFrame, 0);
    ASSERT_FALSE(retryTickFrames.empty());
    // retry joins the list in the middle of the pass, and that same pass must still reach it. Its
    // first tick therefore carries the frame number of the completion.
    EXPECT_EQ(retryTickFrames.front(), completedFrame);
    // The value is compared with the number of ticks seen, so the check does not depend on which
    // frame the real-time pass began in.
    EXPECT_FLOAT_EQ(retry.CurrentValue(), 0.25f * static_cast<float>(retryTickFrames.size()));
}

TEST_F(DispatchTest, TheRealTimePassRestartsWhenTheDispatcherIsEnabledAgain) {
    Counter c;
    updater().RegisterUnscaled(&c);
    Frames(2);
    updater().gameObject().SetActive(false);
    updater().gameObject().SetActive(true);
    c.deltas.clear();
    Frames(3);
    // Two calls in three frames are enough, because starting the pass again may use up one frame.
    EXPECT_GE(c.deltas.size(), 2u);
}

TEST_F(DispatchTest, TimeManagerWritesTheEngineTimeScale) {
    test::LogCatcher log;
    ink::TimeManager::SetTimeScale(0.25f);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.25f);
    EXPECT_FLOAT_EQ(ink::TimeManager::timeScale(), 0.25f);
    ink::TimeManager::SetTimeScale(-1.0f);
    // A negative scale is clamped to 0 and logged once; the 0.25 set before shows that the value
    // really changed.
    EXPECT_FLOAT_EQ(ink::TimeManager::timeScale(), 0.0f);
    EXPECT_EQ(log.Count("time scale -1"), 1);
}

}  // namespace
