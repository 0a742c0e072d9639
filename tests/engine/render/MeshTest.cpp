// Procedural meshes: consistent arrays, closed shapes facing outwards, the tube's edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/ProceduralMeshes.h"

namespace {

// Every triangle with area faces away from the shape's inside (given as a function of the centroid).
int CountInwardTriangles(const eng::Mesh& m, const std::function<glm::vec3(glm::vec3)>& outward) {
    int inward = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-9f) continue;
        if (glm::dot(n, outward((a + b + c) / 3.0f)) <= 0.0f) ++inward;
    }
    return inward;
}

TEST(ProceduralMeshes, ClosedShapesAreValidAndFaceOutwards) {
    struct Case {
        const char* name;
        std::shared_ptr<eng::Mesh> mesh;
        glm::vec3 halfExtent;
    };
    const Case cases[] = {
        {"box", eng::MakeBoxMesh({2, 1, 3}), {1, 0.5f, 1.5f}},
        {"sphere", eng::MakeSphereMesh(0.5f, 20, 12), {0.5f, 0.5f, 0.5f}},
        {"capsule", eng::MakeCapsuleMesh(0.3f, 2.0f, 16, 6), {0.3f, 1.0f, 0.3f}},
        {"cylinder", eng::MakeCylinderMesh(0.5f, 1.5f, 16), {0.5f, 0.75f, 0.5f}},
    };
    for (const auto& c : cases) {
        const eng::Mesh& m = *c.mesh;
        EXPECT_TRUE(m.IsValid()) << c.name;
        EXPECT_GT(m.triangleCount(), 0u) << c.name;
        EXPECT_EQ(m.normals.size(), m.positions.size()) << c.name;
        const glm::vec3 lo = m.boundsMin(), hi = m.boundsMax();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo[k], -c.halfExtent[k], 1e-4f) << c.name << " axis " << k;
            EXPECT_NEAR(hi[k], c.halfExtent[k], 1e-4f) << c.name << " axis " << k;
        }
        // Convex shapes around the origin: outward is away from the centre.
        EXPECT_EQ(CountInwardTriangles(m, [](glm::vec3 p) { return p; }), 0) << c.name;
        // Normals point outwards too.
        for (std::size_t i = 0; i < m.positions.size(); ++i)
            ASSERT_GT(glm::dot(m.normals[i], m.positions[i]), -1e-4f) << c.name << " vertex " << i;
    }
}

TEST(ProceduralMeshes, AnOutlineHullIsAClosedShellOutsideItsSourceTurnedInsideOut) {
    const auto box = eng::MakeBoxMesh({2, 1, 3});
    const auto tube = eng::MakeTubeMesh({{0, 0, 0}, {0, 1, 0}, {0.5f, 2, 0}}, 0.2f, 10, true);
    eng::Mesh hull;
    eng::BuildOutlineHull(hull, *box, 0.1f);
    EXPECT_TRUE(hull.IsValid());
    EXPECT_EQ(hull.triangleCount(), box->triangleCount());
    // Every triangle now faces the inside, so culling shows only the rim beyond the source.
    EXPECT_EQ(CountInwardTriangles(hull, [](glm::vec3 p) { return -p; }), 0);
    // A box's corners are shared by three faces: welded, each moves along the diagonal, so the
    // shell stays closed and reaches past every face by less than the width at the corners.
    const glm::vec3 hi = hull.boundsMax();
    const float corner = 0.1f / std::sqrt(3.0f);
    EXPECT_NEAR(hi.x, 1.0f + corner, 1e-4f);
    EXPECT_NEAR(hi.z, 1.5f + corner, 1e-4f);
    for (std::size_t i = 0; i < hull.positions.size(); ++i)
        for (std::size_t k = 0; k < hull.positions.size(); ++k)
            if (glm::distance(box->positions[i], box->positions[k]) < 1e-6f) {
                ASSERT_LT(glm::distance(hull.positions[i], hull.positions[k]), 1e-5f) << "torn at " << i;
            }
    // Rebuilt in place for a new source, and a tube's hull sits a width outside its surface.
    const std::uint32_t version = hull.version();
    eng::BuildOutlineHull(hull, *tube, 0.05f);
    EXPECT_GT(hull.version(), version);
    EXPECT_EQ(hull.vertexCount(), tube->vertexCount());
    EXPECT_NEAR(hull.boundsMin().y, tube->boundsMin().y - 0.05f, 0.02f);
}

TEST(ProceduralMeshes, PlaneFacesUp) {
    auto m = eng::MakePlaneMesh(4, 2, 3);
    EXPECT_TRUE(m->IsValid());
    EXPECT_EQ(m->triangleCount(), 18u);
    EXPECT_EQ(CountInwardTriangles(*m, [](glm::vec3) { return glm::vec3(0, 1, 0); }), 0);
    EXPECT_NEAR(m->boundsMax().x - m->boundsMin().x, 4.0f, 1e-5f);
    EXPECT_NEAR(m->boundsMax().z - m->boundsMin().z, 2.0f, 1e-5f);
}

TEST(ProceduralMeshes, TubeFollowsItsPathAndFacesOutwards) {
    // A bent stroke with a repeated point, as a held finger produces.
    const std::vector<glm::vec3> path = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, 2, 0.5f}, {1, 3, 1}};
    const float radius = 0.2f;
    auto m = eng::MakeTubeMesh(path, radius, 10, true);
    ASSERT_TRUE(m->IsValid());
    // Side vertices lie at the radius from the path's nearest segment.
    auto nearestOnPath = [&](glm::vec3 p) {
        glm::vec3 best = path[0];
        for (std::size_t i = 1; i < path.size(); ++i) {
            const glm::vec3 a = path[i - 1], ab = path[i] - a;
            const float len2 = glm::dot(ab, ab);
            const float t = len2 > 0 ? glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            const glm::vec3 q = a + t * ab;
            if (glm::distance(p, q) < glm::distance(p, best)) best = q;
        }
        return best;
    };
    for (const auto& p : m->positions) ASSERT_LE(glm::distance(p, nearestOnPath(p)), radius + 1e-4f);
    // Five distinct points, 10 sides: 4 segments of 20 side triangles, plus two caps of 10.
    EXPECT_EQ(m->triangleCount(), 4u * 20u + 2u * 10u);
    // The sides face away from the axis; the caps (the last 20 triangles) away from the tube's ends.
    const std::size_t sideTriangles = 80;
    for (std::size_t t = 0; t < m->triangleCount(); ++t) {
        const glm::vec3 a = m->positions[m->indices[3 * t]], b = m->positions[m->indices[3 * t + 1]],
                        c = m->positions[m->indices[3 * t + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a), centroid = (a + b + c) / 3.0f;
        glm::vec3 outward;
        if (t < sideTriangles)
            outward = centroid - nearestOnPath(centroid);
        else if (t < sideTriangles + 10)
            outward = path[0] - path[1];
        else
            outward = path.back() - path[path.size() - 2];
        ASSERT_GT(glm::dot(n, outward), 0.0f) << "triangle " << t;
    }
}

TEST(ProceduralMeshes, TubeOfFewerThanTwoDistinctPointsIsEmpty) {
    for (const auto& path : {std::vector<glm::vec3>{}, std::vector<glm::vec3>{{1, 2, 3}},
                             std::vector<glm::vec3>{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}}) {
        auto m = eng::MakeTubeMesh(path);
        EXPECT_TRUE(m->IsValid());
        EXPECT_EQ(m->vertexCount(), 0u);
    }
    // A straight vertical path (parallel to the frame's seed axis) still gets a proper tube.
    auto up = eng::MakeTubeMesh({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, 0.1f, 8, false);
    for (const auto& n : up->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

TEST(Mesh, RecalculateNormalsAndAppend) {
    eng::Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}};
    m.indices = {0, 1, 2};
    const auto v0 = m.version();
    m.RecalculateNormals();
    EXPECT_GT(m.version(), v0);
    for (auto n : m.normals) EXPECT_NEAR(n.y, 1.0f, 1e-5f);

    eng::Mesh both;
    both.Append(*eng::MakeBoxMesh());
    both.Append(*eng::MakeBoxMesh(), glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0),
                                               glm::vec4(0, 0, 1, 0), glm::vec4(5, 0, 0, 1)));
    EXPECT_TRUE(both.IsValid());
    EXPECT_EQ(both.triangleCount(), 24u);
    EXPECT_NEAR(both.boundsMax().x, 5.5f, 1e-5f);
}

}  // namespace
