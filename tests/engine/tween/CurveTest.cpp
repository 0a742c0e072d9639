/*
 * Evaluates curves made from a named ease, from key lists and from JSON, and compares the results
 * with values worked out by hand. Keys are sorted and filtered when a curve is made, and
 * evaluation then maps the tween's 0..1 onto the span from first to last key. Tests of bad input
 * read the log as well as the curve, because repairs are meant to be both usable and reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/tween/Curve.h"
#include "support/TestEngine.h"

namespace {

using eng::Curve;

TEST(CurveTest, WithoutKeysItIsItsNamedEase) {
    EXPECT_FLOAT_EQ(Curve().Evaluate(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Curve(eng::Ease::InQuad).Evaluate(0.5f), 0.25f);
    EXPECT_FALSE(Curve(eng::Ease::InQuad).hasKeys());
}

TEST(CurveTest, LinearKeysInterpolateStraightAndHoldOutsideTheirSpan) {
    const Curve pulse = Curve::Linear({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    struct Case {
        float t, value;
    };
    // At 0.6 the falling half is a fifth of the way down: 1 - 0.1 / 0.5 = 0.8. Times -1 and 2 take
    // the values of the nearest end key.
    for (auto c : {Case{0.0f, 0.0f}, Case{0.25f, 0.5f}, Case{0.5f, 1.0f}, Case{0.6f, 0.8f}, Case{1.0f, 0.0f},
                   Case{-1.0f, 0.0f}, Case{2.0f, 0.0f}})
        EXPECT_NEAR(pulse.Evaluate(c.t), c.value, 1e-6f) << "t = " << c.t;
}

TEST(CurveTest, KeyTimesAreStretchedOverTheTween) {
    // Keys from 1 to 3 seconds: the tween's middle is the curve's second 2.
    const Curve c = Curve::Linear({{1.0f, 10.0f}, {2.0f, 20.0f}, {3.0f, 0.0f}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 10.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 20.0f);
    // 0.75 maps to second 1 + 0.75 * 2 = 2.5, halfway from 20 down to 0.
    EXPECT_FLOAT_EQ(c.Evaluate(0.75f), 10.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 0.0f);
}

TEST(CurveTest, CubicSegmentsFollowTheirSlopes) {
    // Flat slopes at both ends: the smoothstep 3s^2 - 2s^3.
    const Curve flat({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);

    // Automatic smooth slopes pass through every key; two keys give a straight line.
    const Curve smooth = Curve::Smooth({{0.0f, 0.0f}, {0.3f, 1.0f}, {0.7f, 0.2f}, {1.0f, 1.0f}});
    EXPECT_NEAR(smooth.Evaluate(0.3f), 1.0f, 1e-6f);
    EXPECT_NEAR(smooth.Evaluate(0.7f), 0.2f, 1e-6f);
    EXPECT_NEAR(Curve::Smooth({{0.0f, 0.0f}, {1.0f, 2.0f}}).Evaluate(0.3f), 0.6f, 1e-6f);

    // An inner key of a smooth curve takes the slope of its neighbours' chord.
    ASSERT_EQ(smooth.keys().size(), 4u);
    // Key 1 lies between (0, 0) and (0.7, 0.2), so its slope is about 0.286; its own value of 1
    // plays no part.
    EXPECT_NEAR(smooth.keys()[1].outSlope, (0.2f - 0.0f) / 0.7f, 1e-6f);
}

TEST(CurveTest, SingleKeyIsConstantAndKeysAtOneTimeJump) {
    EXPECT_FLOAT_EQ(Curve::Linear({{0.4f, 3.0f}}).Evaluate(0.9f), 3.0f);
    // Two keys share 0.5, a segment of no length. The checks sit on either side of it and leave
    // the value at exactly 0.5 open.
    const Curve step = Curve::Linear({{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.49f), 0.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(0.51f), 1.0f);
}

TEST(CurveTest, DisorderedAndBrokenKeysAreRepairedAndLogged) {
    test::LogCatcher log;
    // The NaN key is dropped and the other two are swapped into time order, giving a straight 0 to
    // 1 and one log line for each repair.
    const Curve c = Curve::Linear({{1.0f, 1.0f}, {NAN, 5.0f}, {0.0f, 0.0f}});
    EXPECT_EQ(c.keys().size(), 2u);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    EXPECT_EQ(log.Count("non-finite"), 1);
    EXPECT_EQ(log.Count("time order"), 1);
}

TEST(CurveTest, ReadsFromJson) {
    using nlohmann::json;
    struct Case {
        const char* text;
        float at, value;
    };
    // Accepted forms: an ease name, [time, value] pairs, keys with two slopes added, and an object
    // that can ask for straight segments. Two pairs give a straight line either way, so only the
    // three-key row depends on the "linear" flag.
    const Case cases[] = {
        {R"("OutQuad")", 0.5f, 0.75f},
        {R"([[0, 0], [1, 2]])", 0.5f, 1.0f},
        {R"([[0, 0, 0, 0], [1, 1, 0, 0]])", 0.25f, 0.15625f},
        {R"({"keys": [[0, 0], [0.5, 1], [1, 0]], "linear": true})", 0.25f, 0.5f},
        {R"([[1, 1], [0, 0]])", 0.5f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(json::parse(c.text).get<Curve>().Evaluate(c.at), c.value, 1e-5f) << c.text;
}

TEST(CurveTest, BadJsonIsLoggedAndFallsBackToLinear) {
    using nlohmann::json;
    test::LogCatcher log;
    for (const char* text : {R"([])", R"(7)", R"({"points": []})", R"([["a", 1]])"}) {
        log.Clear();
        EXPECT_FLOAT_EQ(json::parse(text).get<Curve>().Evaluate(0.3f), 0.3f) << text;
        // At least one line, as a text may be reported more than once, for instance for a key and
        // then for the curve left without any.
        EXPECT_GE(log.lines().size(), 1u) << text;
    }
    // A bad key is skipped; the good ones stay.
    log.Clear();
    // The middle key has a time but no value, so it alone is dropped.
    const Curve c = json::parse(R"([[0, 0], [0.5], [1, 4]])").get<Curve>();
    EXPECT_EQ(c.keys().size(), 2u);
    EXPECT_EQ(log.Count("skipped key"), 1);
}

}  // namespace
