/*
 * Runs the whole set of eases through checks of their ends, smoothness and names, and pins
 * selected ones to known values at the midpoint. The list of eases is made by counting through the
 * enum, so these checks depend on how it is laid out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/tween/Ease.h"
#include "support/TestEngine.h"

namespace {

using eng::Ease;

std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    // Needs the enumerators to run without gaps from 0 and InOutBounce to stay last; an ease added
    // after it would go untested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) all.push_back(static_cast<Ease>(i));
    return all;
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndClampsOutsideTime) {
    for (Ease e : AllEases()) {
        SCOPED_TRACE(eng::EaseName(e));
        // Exact comparison on purpose: a finished ease must land on its end value, not near it.
        // NaN reads as the start.
        EXPECT_EQ(eng::EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(eng::EaseValue(e, 1.0f), 1.0f);
        EXPECT_EQ(eng::EaseValue(e, -2.0f), 0.0f);
        EXPECT_EQ(eng::EaseValue(e, 3.0f), 1.0f);
        EXPECT_EQ(eng::EaseValue(e, NAN), 0.0f);
    }
}

TEST(EaseTest, KnownMidpoints) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // Each out form mirrors its in form, out(0.5) = 1 - in(0.5): InBack's -0.0876975 pairs with
    // OutBack's 1.0876975. Back and elastic leave 0..1, so results must not be clamped.
    const Case cases[] = {
        {Ease::Linear, 0.5f},       {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},   {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
        {Ease::InOutSine, 0.5f},    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},    {Ease::OutElastic, 1.015625f}, {Ease::OutBounce, 0.765625f},
        {Ease::InOutElastic, 0.5f}, {Ease::InOutBounce, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(eng::EaseValue(c.ease, 0.5f), c.atHalf, 1e-5f) << eng::EaseName(c.ease);
}

// The in-out and out forms are stitched from the in form; a wrong constant shows up as a jump.
// (Circ has vertical slopes, hence the margin.)
TEST(EaseTest, NoEaseJumpsInsideTheInterval) {
    for (Ease e : AllEases()) {
        float worst = 0.0f;
        float at = 0.0f;
        // A linear ease moves 0.0005 per step, so the limit of 0.05 allows slopes up to about 100.
        // The range stops short of both ends, where Circ is steepest.
        for (float t = 0.001f; t < 0.999f; t += 0.0005f) {
            const float step = std::abs(eng::EaseValue(e, t + 0.0005f) - eng::EaseValue(e, t));
            if (step > worst) worst = step, at = t;
        }
        EXPECT_LT(worst, 0.05f) << eng::EaseName(e) << " near t = " << at;
    }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreLoggedAsLinear) {
    for (Ease e : AllEases()) EXPECT_EQ(eng::ParseEase(eng::EaseName(e)), e);
    // Names are matched with their case, so "outback" is not OutBack.
    EXPECT_FALSE(eng::ParseEase("outback").has_value());

    EXPECT_EQ(nlohmann::json("InOutSine").get<Ease>(), Ease::InOutSine);
    EXPECT_EQ(nlohmann::json(Ease::OutBounce), nlohmann::json("OutBounce"));

    test::LogCatcher log;
    EXPECT_EQ(nlohmann::json("Wobbly").get<Ease>(), Ease::Linear);
    // A number is refused even where it would be a valid enum value, and it accounts for the
    // second log line.
    EXPECT_EQ(nlohmann::json(3).get<Ease>(), Ease::Linear);
    EXPECT_EQ(log.Count("Wobbly"), 1);
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
