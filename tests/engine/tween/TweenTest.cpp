/*
 * Runs tweens frame by frame and checks their values, callbacks and lifetimes. A test starts
 * tweens through the static Tween functions, advances the engine with Frames, and then looks at
 * captured variables or at the handle. Frame counts assume 60 frames a second, so half a second is
 * 30 frames. Many callbacks capture locals by reference, so a tween must have ended, or never run
 * again, before those locals go. The last two tests use no fixture, to cover handles with no
 * engine behind them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "support/TestEngine.h"

namespace {

using eng::Ease;
using eng::Tween;

constexpr float kFrame = 1.0f / 60.0f;

// Gives a tween something to write to that can be destroyed while the tween is running.
class Holder : public eng::Component {
public:
    ENG_COMPONENT(Holder)
    float value = 0.0f;
};

class TweenTest : public test::EngineTest {
protected:
    // Frames run until the tween reads inactive, or -1 when it is still running after `limit`.
    int FramesToFinish(const Tween& t, int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (!t.IsActive()) return i;
        }
        return -1;
    }
    std::size_t running() { return engine.GetSystem<eng::TweenSystem>()->activeCount(); }
};

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesRealTime) {
    struct Case {
        bool unscaled;
        float timeScale;
        int frames;  // to finish a one-second tween at 60 frames a second; -1: never
    };
    // At half scale a frame advances the tween by 1/120 s, so one second takes 120 frames; at
    // scale 0 it never ends. Unscaled tweens take 60 whatever the scale.
    const Case cases[] = {
        {false, 1.0f, 60}, {false, 0.5f, 120}, {false, 0.0f, -1},
        {true, 1.0f, 60},  {true, 0.0f, 60},   {true, 0.25f, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unscaled " << c.unscaled << ", time scale " << c.timeScale);
        eng::Time::SetTimeScale(c.timeScale);
        // Starts at -1 so that the later check for 0 proves the setter ran even with time frozen.
        float v = -1.0f;
        Tween t = Tween::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; })
                      .SetEase(Ease::Linear)
                      .SetUnscaled(c.unscaled);
        EXPECT_EQ(FramesToFinish(t), c.frames);
        if (c.frames < 0) {
            EXPECT_FLOAT_EQ(v, 0.0f);  // held at its start
            // The setter refers to `v`, which dies with this pass of the loop, so the unfinished
            // tween must not outlive it.
            t.Kill();
        } else {
            EXPECT_FLOAT_EQ(v, 1.0f);
        }
    }
}

TEST_F(TweenTest, MovesAlongItsEaseAndUsesTheDefaultEaseWhenNoneIsNamed) {
    float linear = 0.0f, byDefault = 0.0f, back = 0.0f;
    Tween::Value(10.0f, 20.0f, 1.0f, [&](float x) { linear = x; }).SetEase(Ease::Linear);
    Tween::Value(10.0f, 20.0f, 1.0f, [&](float x) { byDefault = x; });
    Tween::Value(10.0f, 20.0f, 1.0f, [&](float x) { back = x; }).SetEase(Ease::OutBack);
    Frames(30);
    EXPECT_NEAR(linear, 15.0f, 1e-3f);
    // Computed from the default ease itself, so choosing another default does not break the test.
    EXPECT_NEAR(byDefault, 10.0f + 10.0f * eng::EaseValue(Tween::kDefaultEase, 0.5f), 1e-3f);
    // OutBack is about 1.088 at half time, which puts the value near 20.88.
    EXPECT_GT(back, 20.0f);  // overshoots before settling
    Frames(30);
    EXPECT_FLOAT_EQ(back, 20.0f);
}

TEST_F(TweenTest, IntsAndVectorsInterpolateAndLandExactly) {
    std::vector<int> ints;
    glm::vec3 v3(0.0f);
    glm::vec2 v2(0.0f);
    Tween::Value(0, 10, 0.5f, [&](int x) { ints.push_back(x); }).SetEase(Ease::Linear);
    Tween::Value(glm::vec3(0, 0, 0), glm::vec3(3, -3, 6), 0.5f, [&](glm::vec3 x) {
        v3 = x;
    }).SetEase(Ease::Linear);
    Tween::Value(glm::vec2(1, 1), glm::vec2(2, 3), 0.5f, [&](glm::vec2 x) { v2 = x; }).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_EQ(ints.back(), 5);
    EXPECT_NEAR(v3.y, -1.5f, 1e-4f);
    EXPECT_NEAR(v2.y, 2.0f, 1e-4f);
    Frames(15);
    ASSERT_EQ(ints.size(), 30u);  // one step per frame, each a whole number on the way
    // The first of 30 steps gives 10 / 30 = 0.33, which arrives as the whole number 0.
    EXPECT_EQ(ints.front(), 0);
    EXPECT_EQ(ints.back(), 10);
    EXPECT_TRUE(std::is_sorted(ints.begin(), ints.end()));
    EXPECT_EQ(v3, glm::vec3(3, -3, 6));
    EXPECT_EQ(v2, glm::vec2(2, 3));
}

TEST_F(TweenTest, GetterTweensReadTheirStartWhenTheDelayIsOver) {
    float value = 1.0f;
    std::vector<float> seen;
    Tween t = Tween::To([&] { return value; }, [&](float x) { value = x, seen.push_back(x); }, 3.0f, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.5f);
    // 29 frames are about 0.483 s, just inside the delay, so the setter must not have been called
    // yet.
    Frames(29);
    EXPECT_TRUE(seen.empty());
    value = 2.0f;                      // moved by someone else during the delay
    EXPECT_EQ(FramesToFinish(t), 31);  // 0.5 s delay + 0.5 s of movement
    ASSERT_FALSE(seen.empty());
    // Starting from 2 rather than 1 shows that the getter was read after the delay, not when the
    // tween was made.
    EXPECT_NEAR(seen.front(), 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(TweenTest, DelaysRunInTheTweensOwnTime) {
    eng::Time::SetTimeScale(0.0f);
    bool scaledDone = false, unscaledDone = false;
    Tween::Value(0.0f, 1.0f, 0.1f, [](float) {}).SetDelay(0.2f).OnComplete([&] { scaledDone = true; });
    // SetUnscaled comes after SetDelay yet still governs the delay, so the order of the two calls
    // does not matter. 0.2 s + 0.1 s is 18 frames.
    Tween real = Tween::Value(0.0f, 1.0f, 0.1f, [](float) {}).SetDelay(0.2f).SetUnscaled().OnComplete([&] {
        unscaledDone = true;
    });
    EXPECT_EQ(FramesToFinish(real), 18);
    EXPECT_TRUE(unscaledDone);
    Frames(60);
    EXPECT_FALSE(scaledDone);
}

TEST_F(TweenTest, UpdatesEveryStepThenCompletesOnceAfterTheLastUpdate) {
    std::vector<std::string> calls;
    float value = 0.0f;
    // Declared before it is assigned so that the completion callback can capture the handle by
    // reference; the callback first runs in a later frame, when the handle is filled in.
    Tween t;
    t = Tween::Value(0.0f, 1.0f, 0.25f, [&](float x) {
            value = x;
        }).OnUpdate([&] {
              calls.push_back("update " + std::to_string(value));
          }).OnComplete([&] {
        // The tween must already read inactive inside its own completion callback.
        calls.push_back(t.IsActive() ? "complete while active" : "complete");
        EXPECT_FLOAT_EQ(value, 1.0f);
    });
    // Twice the frames needed, so a second completion or a late update would show up in the list.
    Frames(30);
    ASSERT_EQ(calls.size(), 16u);  // 15 frames of a quarter second, then the completion
    EXPECT_EQ(calls[14], "update 1.000000");
    EXPECT_EQ(calls[15], "complete");
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(running(), 0u);
}

TEST_F(TweenTest, KillStopsQuietlyOrJumpsToTheEnd) {
    struct Case {
        bool complete;
        float delay;
        float expectedValue;
        int updates, completions;
    };
    // Killed at frame 10 of a linear second from 0 to 60 (the value then is 10, or 0 in the delay).
    const Case cases[] = {
        {false, 0.0f, 10.0f, 10, 0},
        {true, 0.0f, 60.0f, 11, 1},
        {false, 1.0f, 0.0f, 0, 0},
        {true, 1.0f, 60.0f, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "complete " << c.complete << ", delay " << c.delay);
        float value = 0.0f;
        int updates = 0, completions = 0;
        Tween t = Tween::To([&] { return 0.0f; }, [&](float x) { value = x; }, 60.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetDelay(c.delay)
                      .OnUpdate([&] { ++updates; })
                      .OnComplete([&] { ++completions; });
        Frames(10);
        t.Kill(c.complete);
        EXPECT_FALSE(t.IsActive());
        // A tween with a delay would have had 110 frames left, so 120 are enough to expose one
        // that was not really stopped.
        Frames(120);
        EXPECT_NEAR(value, c.expectedValue, 1e-3f);
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(TweenTest, StaleAndEmptyHandlesDoNothing) {
    int firstDone = 0, secondDone = 0;
    Tween first = Tween::Value(0.0f, 1.0f, 0.1f, [](float) {}).OnComplete([&] { ++firstDone; });
    Frames(10);
    ASSERT_FALSE(first.IsActive());
    Tween second = Tween::Value(0.0f, 1.0f, 0.1f, [](float) {}).OnComplete([&] { ++secondDone; });
    EXPECT_NE(first, second);
    // The old handle must not reach the second tween, even if that one took over its place. If the
    // new callback were accepted and run, firstDone would gain 100.
    first.Kill(true);
    first.SetDelay(5.0f).OnComplete([&] { firstDone += 100; });
    EXPECT_TRUE(second.IsActive());
    Frames(10);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(secondDone, 1);

    Tween none;
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none.IsActive());
    // Setters on an empty handle can still be chained, and asking it to complete must not run the
    // callback.
    none.SetEase(Ease::InQuad).OnComplete([] { FAIL(); }).Kill(true);
}

TEST_F(TweenTest, TransformTweensMoveWorldAxesIndependentlyAndScaleAndTurn) {
    eng::GameObject* parent = scene().CreateObject("parent");
    parent->transform().SetLocalPosition({100, 0, 0});
    eng::GameObject* icon = scene().CreateObject("icon", &parent->transform());
    eng::Transform& t = icon->transform();
    t.SetLocalPosition({0, 0, 5});

    // The target is in world space: the parent stands at x = 100, so the icon goes from 100 to 110
    // and is at 105 halfway. Two tweens share one position, so each may write only its own axis or
    // it would undo the other's. InQuad puts y at 20 * 0.25 = 5.
    Tween::MoveX(t, 110.0f, 0.5f).SetEase(Ease::Linear);
    Tween::MoveY(t, 20.0f, 0.5f).SetEase(Ease::InQuad);
    Tween::Scale(t, 0.0f, 0.5f).SetEase(Ease::Linear);
    Tween::LocalRotate(t, {0, 0, 90}, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(t.position().x, 105.0f, 1e-3f);
    EXPECT_NEAR(t.position().y, 5.0f, 1e-3f);
    EXPECT_NEAR(t.localScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(t.localEulerAngles().z, 45.0f, 1e-2f);
    Frames(15);
    EXPECT_NEAR(t.position().x, 110.0f, 1e-3f);
    EXPECT_NEAR(t.position().y, 20.0f, 1e-3f);
    EXPECT_NEAR(t.position().z, 5.0f, 1e-4f);  // untouched
    EXPECT_EQ(t.localScale(), glm::vec3(0.0f));
    EXPECT_NEAR(t.localEulerAngles().z, 90.0f, 1e-2f);

    // Both run together: moving the parent changes the icon's world position but not the local one
    // checked here.
    Tween::LocalMove(t, {1, 2, 3}, 0.1f);
    Tween::LocalMoveZ(parent->transform(), -4.0f, 0.1f);
    Frames(6);
    EXPECT_NEAR(glm::distance(t.localPosition(), glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(parent->transform().localPosition().z, -4.0f, 1e-4f);
}

TEST_F(TweenTest, CurvesShapeTheTweenAndMayEndWhereItStarted) {
    eng::Transform& counter = scene().CreateObject("counter")->transform();
    const eng::Curve pulse = eng::Curve::Linear({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    bool done = false;
    // The curve sets how much of the way from 1 to 1.5 is applied. It peaks at frame 6 of 12 and
    // returns to 0, so the finished tween rests at its starting scale and is not forced to 1.5.
    Tween::Scale(counter, 1.5f, 0.2f).SetEase(pulse).OnComplete([&] { done = true; });
    Frames(6);
    EXPECT_NEAR(counter.localScale().x, 1.5f, 1e-4f);
    Frames(6);
    EXPECT_TRUE(done);
    EXPECT_NEAR(counter.localScale().x, 1.0f, 1e-4f);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsQuietly) {
    enum class Kill { Object, Parent, Component, Immediately };
    // The icon hangs under the parent and the holder sits on the icon, so each way takes away a
    // different part of that chain. MoveX is given no link and must notice the loss of its
    // transform by itself.
    for (Kill how : {Kill::Object, Kill::Parent, Kill::Component, Kill::Immediately}) {
        SCOPED_TRACE(static_cast<int>(how));
        eng::GameObject* parent = scene().CreateObject("parent");
        eng::GameObject* icon = scene().CreateObject("icon", &parent->transform());
        Holder* holder = icon->AddComponent<Holder>();
        int calls = 0;
        Tween move = Tween::MoveX(icon->transform(), 10.0f, 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] {
            ++calls;
        });
        // The setter holds a bare pointer to the component. SetLink is what ties the tween to it,
        // so that the setter is not called once the holder is gone.
        Tween linked = Tween::Value(0.0f, 1.0f, 1.0f, [holder](float x) { holder->value = x; })
                           .SetLink(*holder)
                           .OnComplete([&] { ++calls; });
        Frames(5);
        // Drops the updates counted in the first five frames; from here on any callback is an
        // error.
        calls = 0;
        switch (how) {
            case Kill::Object:
                scene().Destroy(icon);
                break;
            case Kill::Parent:
                scene().Destroy(parent);
                break;
            case Kill::Component:
                scene().Destroy(holder);
                break;
            case Kill::Immediately:
                scene().DestroyImmediate(parent);
                break;
        }
        // Removing only the component leaves the icon's transform alive, so this tween would
        // rightly go on and has to be ended by hand.
        if (how == Kill::Component) move.Kill();
        linked.Kill(true);  // no completion for a tween whose target is gone
        Frames(2);
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(linked.IsActive());
        EXPECT_EQ(calls, 0);
        // The other two ways have already taken the parent, and its pointer must not be used
        // again.
        if (how == Kill::Object || how == Kill::Component) scene().Destroy(parent);
        Frames(1);
    }
    EXPECT_EQ(running(), 0u);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringTheUpdate) {
    std::vector<std::string> order;
    // A wave that restarts itself from its completion until told to stop.
    int waves = 0;
    bool stop = false;
    // A std::function rather than auto, because the body refers to `wave` itself to start the next
    // one.
    std::function<void()> wave = [&] {
        ++waves;
        Tween::Value(0.0f, 1.0f, 0.1f, [](float) {}).OnComplete([&] {
            order.push_back("wave " + std::to_string(eng::Time::frameCount()));
            if (!stop) wave();
        });
    };
    wave();

    // One tween kills a later one and an earlier one; one kills itself with completion from its update.
    Tween early =
        Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}).OnComplete([&] { order.push_back("early done"); });
    // An empty handle for now, so that the killer can capture it. It is filled in after the killer
    // is made, which puts one victim on each side of the killer in starting order.
    Tween late;
    Tween killer = Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}).SetDelay(0.05f).OnUpdate([&] {
        // Runs again in frame 4, when both handles are already dead; those repeated kills must do
        // nothing, or "late done" would be listed twice.
        early.Kill();
        late.Kill(true);
    });
    late = Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}).OnComplete([&] { order.push_back("late done"); });
    int selfUpdates = 0, selfDone = 0;
    Tween self;
    self = Tween::Value(0.0f, 1.0f, 1.0f, [](float) {})
               .OnUpdate([&] {
                   ++selfUpdates;
                   if (selfUpdates == 3) self.Kill(true);
               })
               .OnComplete([&] { ++selfDone; });

    Frames(4);  // the killer's delay ends in frame 3
    EXPECT_FALSE(early.IsActive());
    EXPECT_FALSE(late.IsActive());
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(selfUpdates, 3);  // the update that kills it is not re-entered
    EXPECT_EQ(selfDone, 1);
    killer.Kill();

    Frames(60);
    // Set after frame 64, while the eleventh wave is running, so that wave ends in frame 66
    // without starting another.
    stop = true;
    Frames(10);
    // Each wave starts moving in the frame after the one that started it: 6 frames per wave.
    ASSERT_GE(order.size(), 3u);
    // The kill in frame 3 runs the late tween's completion on the spot, ahead of the first wave's
    // end in frame 6.
    EXPECT_EQ(order[0], "late done");
    EXPECT_EQ(order[1], "wave 6");
    EXPECT_EQ(order[2], "wave 12");
    // Ten waves finish by frame 60 and each starts the next, which with the first makes eleven.
    EXPECT_EQ(waves, 11);
    EXPECT_EQ(std::count(order.begin(), order.end(), "early done"), 0);
    EXPECT_EQ(running(), 0u);
}

TEST_F(TweenTest, BadTimesAreLoggedAndReadAsZero) {
    test::LogCatcher log;
    int done = 0;
    Tween::Value(0.0f, 1.0f, -1.0f, [](float) {}).OnComplete([&] { ++done; });
    Tween::Value(0.0f, 1.0f, 0.1f, [](float) {}).SetDelay(NAN).OnComplete([&] { ++done; });
    // Both are reported when the bad time is given, before a frame has run.
    EXPECT_EQ(log.Count("not a time"), 2);
    Frames(1);
    EXPECT_EQ(done, 1);  // the zero-length one ends in its first frame
    // With its delay read as zero, the second tween needs only the 6 frames of its 0.1 s.
    Frames(6);
    EXPECT_EQ(done, 2);
}

TEST(TweenWithoutEngineTest, StartsNothingAndSaysSo) {
    test::LogCatcher log;
    Tween t = Tween::Value(0.0f, 1.0f, 1.0f, [](float) {});
    // The call still returns a handle, an empty one, so callers can go on using it without a
    // check.
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(log.Count("no engine"), 1);
    t.Kill(true);
}

TEST(TweenWithoutEngineTest, HandlesOutliveTheEngineSafely) {
    Tween t;
    // Declared outside the block below because the callbacks refer to it and the handle is used
    // after the engine is gone.
    int calls = 0;
    {
        eng::Engine engine(std::make_unique<eng::ManualClock>());
        t = Tween::Value(0.0f, 1.0f, 1.0f, [&](float) { ++calls; }).OnComplete([&] { ++calls; });
        engine.Step(kFrame);
        ASSERT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    // The one call is the setter in the single step; neither destroying the engine nor the later
    // Kill(true) adds a completion.
    EXPECT_EQ(calls, 1);
    // A fresh engine starts with no tweens and hands out ids that the old handle does not match.
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    Tween fresh = Tween::Value(0.0f, 1.0f, 1.0f, [](float) {});
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(t.IsActive());
    // Killing through the old handle must leave the new engine's tween alone.
    t.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
