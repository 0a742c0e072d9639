/*
 * Checks how a SplineComputer's points become a TubeGenerator's mesh, and how that mesh reaches
 * the MeshRenderer and MeshCollider on the same object. Setting points marks a live tube dirty,
 * and the next frame, Rebuild or Bake brings the mesh up to date. UpdateCollider then hands a
 * coarser tube to the collider. After Bake, later changes to the spline no longer reach either
 * mesh. The fixture's spline and tube pointers refer to the object made by the latest MakeTube
 * call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/TubeGenerator.h"
#include "support/TestEngine.h"

namespace {

std::vector<eng::SplinePoint> Points(const std::vector<glm::vec3>& ps) {
    std::vector<eng::SplinePoint> out;
    // Sets the position alone; size and the rest keep what the SplinePoint constructor gives them.
    for (const auto& p : ps) out.emplace_back(p);
    return out;
}

class SplineComponents : public test::EngineTest {
protected:
    // A weapon-like object: spline, tube, renderer and collider on one root.
    eng::GameObject* MakeTube(const std::string& name = "tube") {
        auto* o = scene().CreateObject(name);
        o->AddComponent<eng::MeshRenderer>();
        o->AddComponent<eng::MeshCollider>();
        spline = o->AddComponent<eng::SplineComputer>();
        // Added last, so the spline, renderer and collider are already there when the tube wakes
        // and hands its first mesh to the renderer.
        tube = o->AddComponent<eng::TubeGenerator>();
        return o;
    }
    // Each MakeTube call overwrites both pointers, so a test that builds a second object must
    // finish with the first one's spline and tube beforehand.
    eng::SplineComputer* spline = nullptr;
    eng::TubeGenerator* tube = nullptr;
};

TEST_F(SplineComponents, WorldPointsAreHeldInLocalSpaceAndMoveWithTheObject) {
    auto* o = MakeTube();
    o->transform().SetPosition({10, 0, 0});
    o->transform().SetLocalEulerAngles({0, 90, 0});
    o->transform().SetLocalScale(glm::vec3(2.0f));
    const std::vector<glm::vec3> world = {{10, 0, 0}, {11, 1, 0}, {12, 0, 3}};
    ASSERT_TRUE(spline->SetPoints(Points(world), eng::SplineSpace::World));
    const auto back = spline->GetPoints(eng::SplineSpace::World);
    ASSERT_EQ(back.size(), world.size());
    // The points pass through the inverse transform and back, so they're compared with a small
    // tolerance instead of exactly.
    for (std::size_t i = 0; i < world.size(); ++i)
        EXPECT_LT(glm::distance(back[i].position, world[i]), 1e-4f);

    o->transform().SetPosition({0, 5, 0});
    const auto moved = spline->GetPoints(eng::SplineSpace::World);
    // Point 0 was set at the object's own origin, (10, 0, 0), so it lands exactly where the object
    // moves. Rotation and scale stay the same, so the offset between points doesn't change either.
    EXPECT_LT(glm::distance(moved[0].position, glm::vec3(0, 5, 0)), 1e-4f);
    EXPECT_LT(glm::distance(moved[1].position - moved[0].position, world[1] - world[0]), 1e-4f);

    ASSERT_TRUE(spline->SetPoints(Points({{1, 2, 3}}), eng::SplineSpace::Local));
    EXPECT_EQ(spline->localPoints()[0].position, glm::vec3(1, 2, 3));
}

TEST_F(SplineComponents, NonFinitePointsAreRefusedAndTheOldOnesKept) {
    MakeTube();
    ASSERT_TRUE(spline->SetPoints(Points({{0, 0, 0}, {1, 0, 0}})));
    // A refused call must leave the version alone as well as the points, or whatever watches it
    // would see a change that never happened.
    const auto version = spline->version();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    test::LogCatcher log;
    auto bad = Points({{0, 0, 0}, {nan, 1, 0}});
    EXPECT_FALSE(spline->SetPoints(bad));
    auto badSize = Points({{0, 0, 0}, {1, 1, 0}});
    // Both positions here are finite, so this refusal comes from the size alone.
    badSize[1].size = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(spline->SetPoints(badSize));
    EXPECT_EQ(log.Count("not a finite number"), 2);
    EXPECT_EQ(spline->pointCount(), 2);
    EXPECT_EQ(spline->version(), version);

    // A collapsed object cannot take world points either.
    spline->transform().SetLocalScale(glm::vec3(0.0f));
    EXPECT_FALSE(spline->SetPoints(Points({{1, 1, 1}})));
    EXPECT_EQ(log.Count("scale is zero"), 1);
    EXPECT_EQ(spline->pointCount(), 2);
}

TEST_F(SplineComponents, LiveTubeFollowsTheSplineUntilBaked) {
    MakeTube();
    auto* renderer = spline->GetComponent<eng::MeshRenderer>();
    ASSERT_TRUE(tube->mesh());  // woke with a stub
    EXPECT_EQ(renderer->mesh(), tube->mesh());

    spline->SetPoints(Points({{0, 0, 0}, {4, 0, 0}}));
    EXPECT_TRUE(tube->dirty());
    Frames(1);
    EXPECT_FALSE(tube->dirty());
    EXPECT_NEAR(renderer->mesh()->boundsMax().x, 4.0f, 0.2f);

    tube->Bake();
    // Keeps hold of the mesh itself, so the comparisons below ask for the same mesh object, not an
    // equal one.
    const auto baked = tube->mesh();
    spline->SetPoints(Points({{0, 0, 0}, {0, 9, 0}}));
    Frames(2);
    EXPECT_EQ(tube->mesh(), baked);
    EXPECT_EQ(renderer->mesh(), baked);
    // The new spline runs along y, so a bound still near 4 on x shows that the baked mesh wasn't
    // rewritten in place.
    EXPECT_NEAR(baked->boundsMax().x, 4.0f, 0.2f);
}

TEST_F(SplineComponents, BakeCatchesUpWithPointsSetThisFrame) {
    MakeTube();
    spline->SetPoints(Points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}));
    tube->Bake();  // no frame in between: the weapon is mounted in the same call chain
    EXPECT_TRUE(tube->baked());
    EXPECT_NEAR(tube->mesh()->boundsMax().x, 2.0f, 0.2f);
}

TEST_F(SplineComponents, ColliderGetsACoarserTubeAlongTheSameCurve) {
    auto* o = MakeTube();
    tube->colliderResolution = {6, 64};
    struct Case {
        int points;
        std::size_t mostTriangles;
    };
    // The limits come to 108, 720 and 2400 triangles. For 60 and 200 points the middle factor is
    // the number of gaps between points, 59 and 199; three points have two gaps but are allowed 8.
    for (const Case c : {Case{3, 2 * 6 * 8 + 12}, Case{60, 2 * 6 * 59 + 12}, Case{200, 2 * 6 * 199 + 12}}) {
        SCOPED_TRACE(c.points);
        std::vector<glm::vec3> wave;
        for (int i = 0; i < c.points; ++i) wave.push_back({0.05f * i, std::sin(0.3f * i), 0.0f});
        spline->SetPoints(Points(wave));
        tube->Rebuild();
        ASSERT_TRUE(tube->UpdateCollider());
        const auto& data = o->GetComponent<eng::MeshCollider>()->sharedMesh();
        ASSERT_TRUE(data);
        EXPECT_LE(data->triangleCount(), c.mostTriangles);
        EXPECT_LT(data->triangleCount(), tube->mesh()->triangleCount());
        // Both corners start from a real vertex, so the box never includes a point that isn't in
        // the mesh.
        glm::vec3 lo = data->positions.front(), hi = lo;
        for (const auto& p : data->positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
        // Fewer triangles alone could mean a cut-off tube; matching box corners show that the
        // coarse one still spans the whole curve.
        EXPECT_LT(glm::distance(lo, tube->mesh()->boundsMin()), 0.1f);
        EXPECT_LT(glm::distance(hi, tube->mesh()->boundsMax()), 0.1f);
    }

    // Baked, the collision tube is frozen with the mesh.
    tube->Bake();
    const auto frozen = tube->ColliderMesh();
    spline->SetPoints(Points({{0, 0, 0}, {0, 0, 9}}));
    tube->UpdateCollider();
    EXPECT_EQ(o->GetComponent<eng::MeshCollider>()->sharedMesh(), frozen);

    auto* bare = scene().CreateObject("bare");
    bare->AddComponent<eng::SplineComputer>();
    // This object has no MeshCollider to receive a mesh, and the call reports that by returning
    // false.
    EXPECT_FALSE(bare->AddComponent<eng::TubeGenerator>()->UpdateCollider());
}

TEST_F(SplineComponents, ClonesKeepABakedTubeAndRebuildALiveOneFromTheirOwnSpline) {
    auto* o = MakeTube();
    spline->SetPoints(Points({{0, 0, 0}, {3, 0, 0}}));
    tube->Bake();
    auto* copy = scene().Instantiate(*o);
    auto* copyTube = copy->GetComponent<eng::TubeGenerator>();
    EXPECT_TRUE(copyTube->baked());
    // Compares index contents, so it holds whether the copy shares the baked mesh or has its own.
    EXPECT_EQ(copyTube->mesh()->indices, tube->mesh()->indices);
    Frames(1);
    EXPECT_EQ(copy->GetComponent<eng::MeshRenderer>()->mesh(), copyTube->mesh());

    // From here on, spline and tube refer to "live", not to the baked object above.
    auto* live = MakeTube("live");
    spline->SetPoints(Points({{0, 0, 0}, {2, 0, 0}}));
    Frames(1);
    auto* liveCopy = scene().Instantiate(*live);
    auto* liveCopySpline = liveCopy->GetComponent<eng::SplineComputer>();
    liveCopySpline->SetPoints(Points({{0, 0, 0}, {0, 0, 6}}), eng::SplineSpace::Local);
    Frames(1);
    EXPECT_NEAR(liveCopy->GetComponent<eng::TubeGenerator>()->mesh()->boundsMax().z, 6.0f, 0.2f);
    // The original runs along x, so its reach in z is just the tube's own thickness. Had the
    // copy's points leaked into it, this would be near 6.
    EXPECT_NEAR(tube->mesh()->boundsMax().z, 0.1f, 0.05f);  // the original is untouched
}

TEST_F(SplineComponents, AnEmptySplineStillMakesAWeaponSizedStub) {
    MakeTube();
    // An empty list is accepted, unlike a non-finite point, and replaces whatever was there.
    ASSERT_TRUE(spline->SetPoints({}));
    tube->Bake();
    ASSERT_TRUE(tube->UpdateCollider());
    EXPECT_GT(tube->mesh()->triangleCount(), 0u);
    // The diagonal of the bounding box limits the stub's size in all directions at once.
    EXPECT_LE(glm::length(tube->mesh()->boundsMax() - tube->mesh()->boundsMin()), 0.5f);
}

}  // namespace
