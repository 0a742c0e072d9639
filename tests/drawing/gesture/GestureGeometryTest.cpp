#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "GestureShapes.h"
#include "ReferenceMatcher.h"
#include "src/drawing/gesture/GestureGeometry.h"

namespace ink {
namespace {

TEST(GestureResample, StrokeWithoutLengthBecomesCopiesOfItsFirstPoint) {
    const std::vector<std::vector<glm::vec2>> cases = {
        {{3, 4}},
        {{3, 4}, {3, 4}, {3, 4}, {3, 4}},
    };
    for (const auto& points : cases) {
        const auto out = Resample(points, kGestureDetail);
        ASSERT_EQ(out.size(), 101u);
        for (glm::vec2 p : out) EXPECT_EQ(p, glm::vec2(3, 4));
    }
}

TEST(GestureResample, SpacesPointsEvenlyByArcLength) {
    // An L whose two legs are equally long, with the first leg split unevenly.
    const std::vector<glm::vec2> points = {{0, 0}, {10, 0}, {100, 0}, {100, 100}};
    const auto out = Resample(points, kGestureDetail);
    ASSERT_EQ(out.size(), 101u);
    EXPECT_EQ(out.front(), glm::vec2(0, 0));
    EXPECT_EQ(out.back(), glm::vec2(100, 100));
    EXPECT_NEAR(out[25].x, 50.0f, 1e-3f);
    EXPECT_NEAR(out[50].x, 100.0f, 1e-3f);
    EXPECT_NEAR(out[50].y, 0.0f, 1e-3f);
    for (std::size_t i = 1; i < out.size(); ++i) {
        const glm::vec2 d = out[i] - out[i - 1];
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 2.0f, 1e-3f) << i;
    }
}

TEST(GestureResample, RepeatedPointsInsideAStrokeDoNotBreakTheSpacing) {
    // Holding the finger still adds identical points; the samples must still move forwards.
    const std::vector<glm::vec2> points = {{0, 0}, {50, 0}, {50, 0}, {50, 0}, {100, 0}};
    const auto out = Resample(points, kGestureDetail);
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i].x, static_cast<float>(i), 1e-3f) << i;
}

// Where the stroke's points fall exactly on the sample steps, a sample sits on the border of two
// segments and the first one must win, as in the plain rule.
TEST(GestureResample, SamplesOnTheStrokesPointsAgreeBitForBitWithThePlainRule) {
    const auto ruler = [](int count, float step, int repeats) {
        std::vector<glm::vec2> points;
        for (int i = 0; i < count; ++i)
            for (int r = 0; r < repeats; ++r) points.emplace_back(static_cast<float>(i) * step, 0.0f);
        return points;
    };
    std::vector<std::vector<glm::vec2>> cases = {
        ruler(101, 1.0f, 1),  ruler(201, 0.5f, 1), ruler(51, 2.0f, 1), ruler(101, 1.0f, 2),
        ruler(1001, 0.1f, 1), ruler(11, 10.0f, 3), ruler(3, 50.0f, 1), ruler(2, 100.0f, 1),
    };
    // A bend right at, or one float either side of, every sample step.
    for (int k = 1; k < kGestureDetail; ++k) {
        const float step = static_cast<float>(k) / static_cast<float>(kGestureDetail);
        for (float at : {std::nextafter(step, 0.0f), step, std::nextafter(step, 1.0f)})
            cases.push_back({{0, 0}, {at, 0}, {1, 0}});
    }
    // Bends whose share of the length lands where t * 100 misses the number of sample steps below
    // it by one, one either way; the sample on the bend differs between its two segments.
    cases.push_back({{0x1.695624p-3f, 0x1.16c456p-4f},
                     {0x1.bdbc9ep-1f, 0x1.55906cp-1f},
                     {0x1.bdbc9ep-1f, 0x1.4de5c2p+0f}});
    cases.push_back({{0x1.253072p-1f, 0x1.392b72p-1f},
                     {0x1.3af85ap-3f, 0x1.e51242p-1f},
                     {0x1.3af85ap-3f, 0x1.ed9252p-1f}});
    // The short strokes again with every point held three times: zero-length segments leave
    // every share of the length as it was, and the longer stroke goes through the vector forms.
    for (std::size_t c = 0, shortOnes = cases.size(); c < shortOnes; ++c) {
        if (cases[c].size() > 3) continue;
        std::vector<glm::vec2> held;
        for (glm::vec2 p : cases[c]) held.insert(held.end(), 3, p);
        cases.push_back(held);
    }
    for (bool wide : {true, false}) {
        AllowWideVectors(wide);
        for (std::size_t c = 0; c < cases.size(); ++c) {
            const auto plain = reference::NormalizeDrawing(test::Drawing({cases[c]}), false).lines[0].points;
            const auto out = Resample(cases[c], kGestureDetail);
            ASSERT_EQ(out.size(), plain.size());
            EXPECT_EQ(std::memcmp(out.data(), plain.data(), out.size() * sizeof(glm::vec2)), 0)
                << "case " << c << (wide ? " wide" : "");
        }
    }
    AllowWideVectors(true);
}

TEST(GestureNormalize, ClosesLoopsScalesIntoTheUnitSquareAndKeepsTheInput) {
    GestureData data = test::Drawing({{{100, 50}, {300, 50}, {300, 150}}});
    data.lines[0].closedLine = true;
    const GestureData before = data;

    const GestureData closed = CloseLines(data);
    ASSERT_EQ(closed.lines[0].points.size(), 4u);
    EXPECT_NEAR(closed.lines[0].points[3].x, 300.0f - 200.0f * 0.99f, 1e-3f);
    EXPECT_NEAR(closed.lines[0].points[3].y, 150.0f - 100.0f * 0.99f, 1e-3f);

    // 200 wide, 100 high: x spans [0, 1] and y sits in the middle half.
    const GestureData scaled = ScaleToUnitSquare(data);
    EXPECT_EQ(scaled.lines[0].points[0], glm::vec2(0.0f, 0.25f));
    EXPECT_EQ(scaled.lines[0].points[1], glm::vec2(1.0f, 0.25f));
    EXPECT_EQ(scaled.lines[0].points[2], glm::vec2(1.0f, 0.75f));

    const GestureData normal = Normalize(data, true);
    ASSERT_EQ(normal.lines[0].points.size(), 101u);
    EXPECT_TRUE(normal.lines[0].closedLine);
    EXPECT_EQ(data.lines[0].points, before.lines[0].points);
}

TEST(GestureNormalize, DrawingWithoutExtentScalesToTheOrigin) {
    const GestureData scaled = ScaleToUnitSquare(test::Drawing({{{7, 7}, {7, 7}}, {{7, 7}}}));
    for (const GestureLine& line : scaled.lines)
        for (glm::vec2 p : line.points) EXPECT_EQ(p, glm::vec2(0, 0));
}

TEST(GestureNormalize, OnlyDrawingsWithFinitePointsInEveryLineCanBeNormalised) {
    EXPECT_TRUE(CanNormalize(test::Drawing({{{0, 0}}})));
    EXPECT_FALSE(CanNormalize(GestureData{}));
    EXPECT_FALSE(CanNormalize(test::Drawing({{{0, 0}}, {}})));
    EXPECT_FALSE(CanNormalize(test::Drawing({{{0, 0}, {NAN, 1}}})));
    EXPECT_FALSE(CanNormalize(test::Drawing({{{0, 0}, {1, INFINITY}}})));
    // Long lines are checked several points at a time: a bad coordinate anywhere counts, in
    // every width the processor offers.
    for (bool wide : {true, false}) {
        AllowWideVectors(wide);
        std::vector<glm::vec2> line(23, glm::vec2(5, 5));
        EXPECT_TRUE(CanNormalize(test::Drawing({line})));
        EXPECT_TRUE(MeasureDrawing(test::Drawing({line})).has_value());
        for (std::size_t at : {0u, 3u, 9u, 20u, 22u}) {
            for (float bad : {NAN, INFINITY, -INFINITY}) {
                auto broken = line;
                broken[at][at % 2] = bad;
                EXPECT_FALSE(CanNormalize(test::Drawing({broken}))) << at << " " << bad;
                EXPECT_FALSE(MeasureDrawing(test::Drawing({broken})).has_value()) << at << " " << bad;
            }
        }
    }
    AllowWideVectors(true);
}

TEST(GestureAngles, DeltaAngleIsTheSignedShortestTurn) {
    struct Case {
        float from, to, turn;
    };
    const Case cases[] = {
        {0, 90, 90},   {90, 0, -90},  {350, 10, 20},  {10, 350, -20},    {0, 180, 180},
        {180, 0, 180}, {0, 540, 180}, {0, -540, 180}, {0, 720.5f, 0.5f}, {-170, 170, -20},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(DeltaAngle(c.from, c.to), c.turn) << c.from << " -> " << c.to;
}

TEST(GestureAngles, DeltaAngleShortcutAgreesBitForBitWithTheModuloFormula) {
    const auto formula = [](float x, float y) {
        float r = std::fmod(y - x, 360.0f);
        if (r < 0.0f) r += 360.0f;
        if (r > 180.0f) r -= 360.0f;
        return r;
    };
    for (float x = -725.0f; x <= 725.0f; x += 3.37f)
        for (float y = -725.0f; y <= 725.0f; y += 2.91f)
            ASSERT_EQ(DeltaAngle(x, y), formula(x, y)) << x << " " << y;
    for (float tiny : {1e-7f, -1e-7f, 1e-30f, -1e-30f, 0.0f})
        EXPECT_EQ(DeltaAngle(0.0f, tiny), formula(0.0f, tiny));
}

TEST(GestureAngles, DirectionsAndCurvatureOfAQuarterTurn) {
    // Right along x, then up: the turn shows as +90 degrees around the corner.
    std::vector<glm::vec2> points;
    for (int i = 0; i <= 50; ++i) points.emplace_back(static_cast<float>(i), 0.0f);
    for (int i = 1; i <= 50; ++i) points.emplace_back(50.0f, static_cast<float>(i));
    std::vector<float> dirs(points.size()), curv(points.size());
    Directions(points, dirs);
    Curvatures(points, curv);
    EXPECT_FLOAT_EQ(dirs[0], 0.0f);
    EXPECT_FLOAT_EQ(dirs[100], 90.0f);
    EXPECT_FLOAT_EQ(dirs[50], 45.0f);
    EXPECT_FLOAT_EQ(curv[50], 90.0f);
    EXPECT_FLOAT_EQ(curv[30], 0.0f);
    for (int i : {0, 9, 91, 100}) EXPECT_EQ(curv[static_cast<std::size_t>(i)], 0.0f) << i;
}

TEST(GestureAngles, DirectionsFollowAtan2Closely) {
    // Every direction round the circle, at several lengths, against the library's atan2.
    float worst = 0.0f;
    for (int i = 0; i < 36000; ++i) {
        const double a = 2.0 * std::numbers::pi * i / 36000.0;
        for (float length : {1e-6f, 0.37f, 1.0f, 250.0f, 3e5f}) {
            const glm::vec2 v(length * static_cast<float>(std::cos(a)),
                              length * static_cast<float>(std::sin(a)));
            const float exact = std::atan2(v.y, v.x) * (180.0f / std::numbers::pi_v<float>);
            worst = std::max(worst, std::fabs(DirectionDegrees(v) - exact));
        }
    }
    EXPECT_LT(worst, 5e-5f);  // three float steps at 180 degrees
    // The axes, the diagonals and the signed zeros exactly as atan2 has them.
    for (const glm::vec2 v :
         {glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(-1, 0), glm::vec2(0, -1), glm::vec2(3, 3),
          glm::vec2(-3, 3), glm::vec2(-3, -3), glm::vec2(3, -3), glm::vec2(0.0f, 0.0f),
          glm::vec2(-0.0f, 0.0f), glm::vec2(0.0f, -0.0f), glm::vec2(-0.0f, -0.0f)}) {
        const float exact = std::atan2(v.y, v.x) * (180.0f / std::numbers::pi_v<float>);
        EXPECT_EQ(DirectionDegrees(v), exact) << v.x << " " << v.y;
        EXPECT_EQ(std::signbit(DirectionDegrees(v)), std::signbit(exact)) << v.x << " " << v.y;
    }
}

TEST(GestureAngles, DirectionsBetweenPointsGiveTheSameBitsFourAtATime) {
    std::vector<glm::vec2> to, from;
    for (int i = 0; i < 103; ++i) {
        const float a = 0.37f * static_cast<float>(i);
        to.emplace_back(40.0f * std::cos(a) + static_cast<float>(i % 3), 40.0f * std::sin(a));
        from.emplace_back(static_cast<float>(i % 7) - 3.0f, static_cast<float>(i % 5) * -2.0f);
    }
    to[8] = from[8];                           // no length at all
    to[9] = from[9] + glm::vec2(3.0f, -0.0f);  // straight along the axis, from below
    // Every width, and runs whose tails fall at every place in a group of four or eight.
    for (bool wide : {true, false}) {
        AllowWideVectors(wide);
        for (int count : {1, 3, 4, 7, 8, 13, 103}) {
            for (bool wrapped : {false, true}) {
                std::vector<float> out(to.size() + 1, -1.0f);
                (wrapped ? WrappedDirectionsBetween : DirectionsBetween)(to.data(), from.data(), count,
                                                                         out.data());
                for (int k = 0; k < count; ++k) {
                    float one =
                        DirectionDegrees(to[static_cast<std::size_t>(k)] - from[static_cast<std::size_t>(k)]);
                    if (wrapped) one += one < 0.0f ? 360.0f : 0.0f;
                    const float got = out[static_cast<std::size_t>(k)];
                    EXPECT_EQ(std::memcmp(&got, &one, sizeof one), 0)
                        << count << " " << wrapped << " " << wide << " at " << k << ": " << got << " " << one;
                }
                EXPECT_EQ(out[static_cast<std::size_t>(count)], -1.0f) << "wrote past the end";
            }
        }
    }
    AllowWideVectors(true);
}

TEST(GestureAngles, DeltaAnglesGiveTheSameBitsSeveralAtATime) {
    std::vector<float> from, to;
    for (int i = 0; i < 37; ++i) {
        from.push_back(std::fmod(97.3f * static_cast<float>(i), 360.0f));
        to.push_back(std::fmod(211.9f * static_cast<float>(i) + 5.0f, 360.0f));
    }
    to[20] = 900.0f;  // needs the full modulo: its group goes one by one
    to[30] = -725.5f;
    for (bool wide : {true, false}) {
        AllowWideVectors(wide);
        for (int count : {5, 8, 19, 37}) {
            std::vector<float> out(from.size());
            DeltaAngles(from.data(), to.data(), count, out.data());
            for (int k = 0; k < count; ++k) {
                const auto at = static_cast<std::size_t>(k);
                const float one = DeltaAngle(from[at], to[at]);
                EXPECT_EQ(std::memcmp(&out[at], &one, sizeof one), 0) << count << " " << wide << " at " << k;
            }
        }
    }
    AllowWideVectors(true);
}

}  // namespace
}  // namespace ink
