/*
 * Builds tube meshes and checks their shape, triangle counts and handling of bad input. Some tests
 * go through BuildSplineTube, which takes control points and a step count, while others hand ready
 * samples to SweepTube so that positions and sizes are known exactly. Most of the meshes pass
 * through one shared check that walks the triangles and compares their winding with the vertex
 * normals. Bad points and settings must still end in a usable mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/spline/TubeMesh.h"
#include "support/TestEngine.h"

namespace {

// Sets positions only; whatever else a SplinePoint holds keeps its default.
std::vector<eng::SplinePoint> Points(const std::vector<glm::vec3>& ps) {
    std::vector<eng::SplinePoint> out;
    for (const auto& p : ps) out.emplace_back(p);
    return out;
}

// Every triangle's winding agrees with its vertices' normals: the surface faces outwards.
void ExpectOutwardAndValid(const eng::Mesh& m) {
    // A failed ASSERT returns from this helper alone, so the calling test carries on. The size
    // checks come first because the loop reads normals with the same indices as positions.
    ASSERT_TRUE(m.IsValid());
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    ASSERT_GT(m.triangleCount(), 0u);
    int inward = 0, degenerate = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const auto a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // The cross product's length is twice the triangle's area. Slivers are counted apart,
        // since their near-zero vector has no useful direction and would otherwise be taken for an
        // inward face.
        if (glm::length(face) < 1e-12f) {
            ++degenerate;
            continue;
        }
        // Only the sign matters, so neither the face vector nor the sum of normals is normalised.
        // A face at exactly right angles to its normals counts as inward.
        if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
    EXPECT_EQ(degenerate, 0);
    // NaN makes both comparisons in the loop false, so a broken position could slip past the two
    // counts; it is caught here.
    for (const auto& p : m.positions) EXPECT_TRUE(eng::IsFinite(p));
}

TEST(TubeMesh, ClosedSurfaceFacingOutwardsAlongAnyPath) {
    const std::vector<std::vector<glm::vec3>> paths = {
        {{0, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
        {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 0}},
        {{0, 0, 0}, {0, 0, 1}, {1, 1, 1}, {-1, 2, 0}},
        {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}},  // along the default normal's perpendicular
    };
    for (const auto& path : paths) {
        for (bool caps : {true, false}) {
            SCOPED_TRACE(testing::Message() << path.size() << " points, caps " << caps);
            eng::Mesh m;
            eng::TubeSettings s;
            s.radius = 0.2f;
            s.sides = 6;
            s.caps = caps;
            eng::BuildSplineTube(Points(path), 4, s, m);
            ExpectOutwardAndValid(m);
            // Four points at 4 steps give 13 rings. The 12 gaps between them hold 6 quads of 2
            // triangles, 144 in all, and the caps add 6 triangles at each end.
            const std::size_t rings = (path.size() - 1) * 4 + 1;
            EXPECT_EQ(m.triangleCount(), (rings - 1) * 6 * 2 + (caps ? 12u : 0u));
        }
    }
}

TEST(TubeMesh, WallSitsOneRadiusFromTheCurve) {
    eng::Mesh m;
    eng::TubeSettings s;
    s.radius = 0.25f;
    s.sides = 10;
    s.caps = false;
    // The path lies on the x axis, so a wall vertex's distance from the curve is simply the length
    // of its (y, z) part.
    const std::vector<eng::SplineSample> straight = {{{0, 0, 0}}, {{2, 0, 0}}, {{5, 0, 0}}};
    eng::SweepTube(straight, s, m);
    for (const auto& p : m.positions) EXPECT_NEAR(std::hypot(p.y, p.z), 0.25f, 1e-5f);
    // Without caps the mesh ends flush with the first and last samples, adding nothing to the
    // length.
    EXPECT_NEAR(m.boundsMin().x, 0.0f, 1e-6f);
    EXPECT_NEAR(m.boundsMax().x, 5.0f, 1e-6f);
}

TEST(TubeMesh, PointSizeScalesTheRadius) {
    eng::Mesh m;
    eng::TubeSettings s;
    s.radius = 0.1f;
    s.caps = false;
    std::vector<eng::SplineSample> path = {{{0, 0, 0}}, {{1, 0, 0}}};
    path[0].size = 2.0f;
    path[1].size = 4.0f;
    eng::SweepTube(path, s, m);
    // Relies on the first vertex belonging to the first ring and the last vertex to the last ring:
    // 0.1 * 2 = 0.2 and 0.1 * 4 = 0.4.
    EXPECT_NEAR(glm::length(glm::vec2(m.positions.front().y, m.positions.front().z)), 0.2f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec2(m.positions.back().y, m.positions.back().z)), 0.4f, 1e-5f);
}

TEST(TubeMesh, TooFewPointsGiveASmallStubAtThePoint) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        glm::vec3 centre;
    };
    const Case cases[] = {
        {"no points", {}, {0, 0, 0}},
        {"one point", {{3, -1, 2}}, {3, -1, 2}},
        {"all the same", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {1, 1, 1}},
    };
    eng::TubeSettings s;
    s.radius = 0.15f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Mesh m;
        eng::BuildSplineTube(Points(c.points), 4, s, m);
        ExpectOutwardAndValid(m);
        const glm::vec3 mid = 0.5f * (m.boundsMin() + m.boundsMax());
        EXPECT_LT(glm::distance(mid, c.centre), 1e-5f);
        const glm::vec3 size = m.boundsMax() - m.boundsMin();
        // The stub is at most one diameter (0.3) along each axis, and the next check makes sure
        // that it is not flat in any of them.
        EXPECT_LE(std::max({size.x, size.y, size.z}), 2.0f * s.radius + 1e-5f);
        EXPECT_GT(std::min({size.x, size.y, size.z}), 0.0f);
    }
}

TEST(TubeMesh, NonFiniteSamplesAreRefusedWithALogLine) {
    test::LogCatcher log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const glm::vec3 bad : {glm::vec3(nan, 0, 0), glm::vec3(0, inf, 0)}) {
        log.Clear();
        eng::Mesh m;
        const std::vector<eng::SplineSample> path = {{{0, 0, 0}}, {bad}, {{1, 0, 0}}};
        eng::SweepTube(path, {}, m);
        ExpectOutwardAndValid(m);
        EXPECT_EQ(log.Count("not a finite number"), 1);
        // The good last sample is at x = 1, so a tube that merely dropped the bad sample would
        // reach it and fail. The whole path is refused.
        EXPECT_LT(glm::length(m.boundsMax()), 1.0f);
    }
}

TEST(TubeMesh, UnusableSettingsAreMadeUsable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float radius;
        int sides;
        float wantRadius;
        int wantSides;
    };
    // Each case has at least one bad value. A negative or NaN radius becomes 0.1 and sides are
    // held to 3..64, while good values such as 0.3 and 8 pass through unchanged.
    for (const Case c : {Case{-1.0f, 8, 0.1f, 8}, Case{nan, 1, 0.1f, 3}, Case{0.3f, 1000, 0.3f, 64}}) {
        eng::TubeSettings s;
        s.radius = c.radius;
        s.sides = c.sides;
        EXPECT_FALSE(s.IsSane());
        EXPECT_EQ(s.Sanitised().radius, c.wantRadius);
        EXPECT_EQ(s.Sanitised().sides, c.wantSides);
        eng::Mesh m;
        // The raw settings go in, not the sanitised copy, so the builder has to cope with them
        // itself.
        eng::BuildSplineTube(Points({{0, 0, 0}, {1, 0, 0}}), 2, s, m);
        ExpectOutwardAndValid(m);
    }
}

TEST(TubeMesh, ColliderDataIsTheSameTriangles) {
    eng::Mesh m;
    eng::BuildSplineTube(Points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), 4, {}, m);
    const eng::MeshData d = eng::ToMeshData(m);
    EXPECT_EQ(d.positions, m.positions);
    EXPECT_EQ(d.indices, m.indices);
    EXPECT_FALSE(d.empty());
}

}  // namespace
