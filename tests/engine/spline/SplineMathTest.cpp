/*
 * Checks curve sampling and the tangent and normal frames built on a list of points. A shared
 * table of awkward point sets feeds the first two tests: one looks for each control point at its
 * expected index, the other bounds how far the samples stray from the straight polygon. The frame
 * tests chain two calls, since the tangents of a path are an input to its normals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/spline/SplineMath.h"

namespace {

// Measures to the nearest listed point, not to the segments between them, so callers must fill a
// path densely first. An empty path gives 1e30, which fails an upper bound.
float DistanceToPolyline(const glm::vec3& p, const std::vector<glm::vec3>& path) {
    float best = 1e30f;
    for (const auto& q : path) best = std::min(best, glm::distance(p, q));
    return best;
}

struct CurveCase {
    const char* name;
    std::vector<glm::vec3> points;
};

// The static table is built on the first call and lives on, so the returned reference stays valid
// in both tests.
const std::vector<CurveCase>& CurveCases() {
    static const std::vector<CurveCase> cases = {
        {"two points", {{0, 0, 0}, {1, 0, 0}}},
        {"right angle", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
        {"zig-zag", {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 0}, {4, 0, 0}}},
        {"uneven spacing", {{0, 0, 0}, {0.01f, 0, 0}, {5, 0, 0}, {5, 5, 0}}},
        {"doubles back", {{0, 0, 0}, {2, 0, 0}, {0, 0.1f, 0}}},
        {"in space", {{0, 0, 0}, {1, 1, 1}, {-1, 2, 0}, {0, 0, 3}}},
    };
    return cases;
}

TEST(SplineMath, CurvePassesThroughEveryPointInOrder) {
    for (const auto& c : CurveCases()) {
        SCOPED_TRACE(c.name);
        for (int steps : {1, 4, 7}) {
            const auto curve = eng::SampleCurve(c.points, steps);
            // Each of the n - 1 segments gives `steps` samples, plus one for the final point: 3
            // points at 4 steps give 9. This has to be an ASSERT, because the loop below indexes
            // the curve by that layout, point i sitting at i * steps.
            ASSERT_EQ(curve.size(), (c.points.size() - 1) * steps + 1);
            for (std::size_t i = 0; i < c.points.size(); ++i) {
                const glm::vec3& at = curve[i * static_cast<std::size_t>(steps)];
                EXPECT_LT(glm::distance(at, c.points[i]), 1e-5f) << "point " << i;
            }
            for (const auto& p : curve) EXPECT_TRUE(eng::IsFinite(p));
        }
    }
}

TEST(SplineMath, CurveStaysCloseToItsControlPolygon) {
    // Centripetal knots: no loops or far overshoots at sharp corners or uneven spacing.
    for (const auto& c : CurveCases()) {
        SCOPED_TRACE(c.name);
        // One step per segment yields just the control points, so `dense` holds the corners of the
        // polygon.
        const auto dense = eng::SampleCurve(c.points, 1);
        std::vector<glm::vec3> polygon;
        // Fills each edge with 51 points, 2% of its length apart, because the distance helper
        // looks at points alone.
        for (std::size_t i = 0; i + 1 < dense.size(); ++i)
            for (int k = 0; k <= 50; ++k) polygon.push_back(glm::mix(dense[i], dense[i + 1], k / 50.0f));
        float longest = 0.0f;
        for (std::size_t i = 0; i + 1 < c.points.size(); ++i)
            longest = std::max(longest, glm::distance(c.points[i], c.points[i + 1]));
        // The allowance grows with the longest edge: 0.35 for the right angle, 1.75 for the uneven
        // case with its edge of 5.
        for (const auto& p : eng::SampleCurve(c.points, 16))
            EXPECT_LT(DistanceToPolyline(p, polygon), 0.35f * longest);
    }
}

TEST(SplineMath, StraightPointsGiveAStraightCurve) {
    // Gaps of 1, 2 and 0.5 along x = y, so uneven spacing must not push the curve sideways.
    const std::vector<glm::vec3> line = {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}, {3.5f, 3.5f, 0}};
    for (const auto& p : eng::SampleCurve(line, 8)) {
        EXPECT_NEAR(p.x, p.y, 1e-5f);
        EXPECT_NEAR(p.z, 0.0f, 1e-6f);
    }
}

TEST(SplineMath, RepeatedPointsAreSkippedAndTooFewGiveWhatIsThere) {
    EXPECT_TRUE(eng::SampleCurve(std::vector<glm::vec3>{}, 4).empty());
    const auto one = eng::SampleCurve(std::vector<glm::vec3>{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 4);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], glm::vec3(1, 2, 3));
    // Two distinct points remain once the repeats go, which is one segment: 1 * 3 + 1 = 4 samples.
    const auto held = eng::SampleCurve(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 3);
    EXPECT_EQ(held.size(), 4u);
}

TEST(SplineMath, SizesAndNormalsFollowTheCurve) {
    const std::vector<glm::vec3> points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const std::vector<float> sizes = {1.0f, 3.0f, 1.0f};
    const std::vector<glm::vec3> normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    const auto s = eng::SampleCurve(points, sizes, normals, 2);
    ASSERT_EQ(s.size(), 5u);
    // With two steps, sample 1 is halfway between the first two points, so its size is (1 + 3) / 2
    // = 2. Samples 2 and 4 fall on points 1 and 2.
    EXPECT_FLOAT_EQ(s[1].size, 2.0f);
    EXPECT_FLOAT_EQ(s[2].size, 3.0f);
    EXPECT_FLOAT_EQ(s[4].size, 1.0f);
    for (const auto& x : s) EXPECT_EQ(x.normal, glm::vec3(0, 1, 0));
}

TEST(SplineMath, FramesStayPerpendicularAndDoNotTwist) {
    // A helix: frames must stay unit and perpendicular to the tangent all the way.
    std::vector<glm::vec3> helix;
    // 400 points at 0.05 radians make just over three turns, long enough for drift to build up.
    for (int i = 0; i < 400; ++i) {
        const float a = 0.05f * static_cast<float>(i);
        helix.push_back({std::cos(a), std::sin(a), 0.02f * static_cast<float>(i)});
    }
    auto tangents = eng::PolylineTangents(helix);
    auto normals = eng::RotationMinimisingNormals(helix, tangents, {0, 0, 1});
    ASSERT_EQ(normals.size(), helix.size());
    for (std::size_t i = 0; i < helix.size(); ++i) {
        EXPECT_NEAR(glm::length(normals[i]), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(normals[i], tangents[i]), 0.0f, 1e-4f);
    }
    // A curve in the x-y plane keeps the plane's normal as its frame's up: no roll at all.
    std::vector<glm::vec3> wave;
    // A sine bends alternately both ways, so a normal derived from the bend would flip at each
    // crossing. Staying at z = 1 rules that out.
    for (int i = 0; i < 200; ++i) wave.push_back({0.05f * i, std::sin(0.1f * i), 0.0f});
    tangents = eng::PolylineTangents(wave);
    normals = eng::RotationMinimisingNormals(wave, tangents, {0, 0, 1});
    for (const auto& n : normals) EXPECT_NEAR(n.z, 1.0f, 1e-4f);
}

TEST(SplineMath, FramesCopeWithAPreferenceAlongTheTangent) {
    // The preferred normal equals the tangent here, so removing its part along the tangent leaves
    // nothing to normalise. Any unit vector in the x-y plane is accepted instead.
    const std::vector<glm::vec3> path = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
    const auto tangents = eng::PolylineTangents(path);
    const auto normals = eng::RotationMinimisingNormals(path, tangents, {0, 0, 1});
    for (const auto& n : normals) {
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        EXPECT_NEAR(n.z, 0.0f, 1e-5f);
    }
}

}  // namespace
