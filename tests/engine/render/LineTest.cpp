// Line simplification (Ramer–Douglas–Peucker) and the line renderer's positions.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "engine/render/LineRenderer.h"
#include "engine/render/LineSimplify.h"
#include "support/TestEngine.h"

namespace {

// Runs polylines through SimplifyLine and compares the points that are left, then checks how
// LineRenderer stores, simplifies and places its positions. Simplifying here means picking: the
// kept points are the input's own, in their order, so results can be compared exactly. Circle
// makes n points counter-clockwise from (r, 0, 0), and the closed form repeats the first.
std::vector<glm::vec3> Circle(int n, float r, bool closed) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < n; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    // A copy, not a computed point at two pi, whose sine is not quite zero in floats; the first
    // and last point must be equal.
    if (closed) out.push_back(out.front());
    return out;
}

TEST(SimplifyLine, KeepsWhatMattersAndDropsWhatDoesNot) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        float tolerance;
        std::vector<glm::vec3> expected;
    };
    // In the corner case (2, 0) lies 1.41 from the chord between (0, 0) and (2, 2) and is kept;
    // (1, 0) and (2, 1) then lie on the two new chords and go. In the last case (-1, 0) is on the
    // chord's line but 1 from its nearest end, over 0.5, so it stays.
    const Case cases[] = {
        {"empty", {}, 0.5f, {}},
        {"one point", {{1, 1, 0}}, 0.5f, {{1, 1, 0}}},
        {"two points", {{0, 0, 0}, {3, 0, 0}}, 0.5f, {{0, 0, 0}, {3, 0, 0}}},
        {"wobble within tolerance",
         {{0, 0, 0}, {1, 0.2f, 0}, {2, -0.2f, 0}, {3, 0.1f, 0}, {4, 0, 0}},
         0.5f,
         {{0, 0, 0}, {4, 0, 0}}},
        {"a corner beyond tolerance",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}},
         0.5f,
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}},
        {"held finger: repeated points",
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 0, 0}},
         0.5f,
         {{0, 0, 0}, {5, 0, 0}}},
        {"zero tolerance keeps every bend",
         {{0, 0, 0}, {1, 0.01f, 0}, {2, 0, 0}},
         0.0f,
         {{0, 0, 0}, {1, 0.01f, 0}, {2, 0, 0}}},
        {"negative tolerance acts as zero", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, -3.0f, {{0, 0, 0}, {2, 0, 0}}},
        {"a point off the end of the chord counts by its distance to the chord",
         {{0, 0, 0}, {-1, 0, 0}, {2, 0, 0}},
         0.5f,
         {{0, 0, 0}, {-1, 0, 0}, {2, 0, 0}}},
    };
    for (const auto& c : cases) {
        const auto got = eng::SimplifyLine(c.points, c.tolerance);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], c.expected[i]) << c.name << " [" << i << "]";
    }
}

TEST(SimplifyLine, AClosedStrokeKeepsItsShape) {
    // First and last point coincide: the chord is a single point, distances are measured to it.
    const auto circle = Circle(64, 2.0f, true);
    const auto got = eng::SimplifyLine(circle, 0.5f);
    // Five points would be a closed square. Its sides would still miss the circle by 2 * (1 - cos
    // 45°) = 0.59, over the tolerance, so the split goes on past them.
    EXPECT_GE(got.size(), 5u);
    EXPECT_LT(got.size(), circle.size());
    // Every dropped point is within the tolerance of the simplified polyline.
    for (const auto& p : circle) {
        float d = 1e9f;
        for (std::size_t i = 1; i < got.size(); ++i)
            d = std::min(d, eng::DistanceToSegment(p, got[i - 1], got[i]));
        EXPECT_LE(d, 0.5f + 1e-5f);
    }
}

TEST(SimplifyLine, ALongStrokeDoesNotRecurseItselfToDeath) {
    // A spiral where every point matters: the worst case for the split depth.
    std::vector<glm::vec3> spiral;
    // The radius grows to about 2000 over some 318 turns; a function calling itself for each split
    // could run out of stack here.
    for (int i = 0; i < 200000; ++i) {
        const float t = static_cast<float>(i) * 0.01f;
        spiral.push_back({t * std::cos(t), t * std::sin(t), 0});
    }
    const auto got = eng::SimplifyLine(spiral, 0.05f);
    EXPECT_GT(got.size(), 100u);
    EXPECT_EQ(got.front(), spiral.front());
    EXPECT_EQ(got.back(), spiral.back());
}

class LineRendererTest : public test::EngineTest {};

TEST_F(LineRendererTest, PositionsGrowShrinkAndRejectBadIndices) {
    auto* line = scene().CreateObject("Line")->AddComponent<eng::LineRenderer>();
    EXPECT_EQ(line->positionCount(), 0);
    line->SetPositionCount(3);
    EXPECT_EQ(line->GetPosition(2), glm::vec3(0.0f));
    line->SetPosition(1, {1, 2, 3});
    line->SetPositionCount(line->positionCount() + 1);
    line->SetPosition(3, {4, 5, 6});
    EXPECT_EQ(line->GetPosition(1), glm::vec3(1, 2, 3));
    EXPECT_EQ(line->GetPosition(3), glm::vec3(4, 5, 6));
    line->SetPositionCount(2);
    EXPECT_EQ(line->GetPositions().size(), 2u);
    EXPECT_EQ(line->GetPosition(1), glm::vec3(1, 2, 3));

    test::LogCatcher log;
    line->SetPosition(5, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    // Reading out of range gives zero and logs, as the two writes above do, which makes the three
    // messages counted next.
    EXPECT_EQ(line->GetPosition(7), glm::vec3(0.0f));
    EXPECT_EQ(log.Count("outside"), 3);
    EXPECT_EQ(line->positionCount(), 2);
    line->SetPositionCount(-4);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(LineRendererTest, SimplifyWorksInPlaceAndLocalPointsFollowTheObject) {
    auto* go = scene().CreateObject("Line");
    auto* line = go->AddComponent<eng::LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0.1f, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}});
    // (1, 0.1) is only 0.1 from the chord between (0, 0) and (2, 0) and goes, so the corner moves
    // from index 2 to 1.
    line->Simplify(0.5f);
    ASSERT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(1), glm::vec3(2, 0, 0));

    go->transform().SetPosition({10, 0, 0});
    EXPECT_EQ(line->WorldPositions()[0], glm::vec3(0, 0, 0));  // world space by default
    line->useWorldSpace = false;
    // The stored points are untouched; the same (0, 0, 0) is now taken relative to the object at x
    // = 10.
    EXPECT_EQ(line->WorldPositions()[0], glm::vec3(10, 0, 0));
}

}  // namespace
