#include <gtest/gtest.h>

#include <array>
#include <random>

#include "GestureShapes.h"
#include "src/drawing/gesture/GestureGeometry.h"
#include "src/drawing/gesture/LineFeatures.h"
#include "src/drawing/gesture/LoopFeatures.h"

namespace ink {
namespace {

std::vector<glm::vec2> Resampled(std::vector<glm::vec2> points, bool closed) {
    GestureData data;
    data.lines.push_back(test::Line(std::move(points), closed));
    return Normalize(data, true).lines[0].points;
}

// Every start point scored in full, the earliest kept on a tie.
Score FullScan(const LoopFeatures& loop, const LineView& drawing) {
    std::array<float, kGestureSamples> directions;
    std::array<float, kGestureSamples> curvatures;
    Score best;
    for (int h = 0; h < kGestureSamples; ++h) {
        const Score s = LinearScore(drawing, loop.Rotation(h, directions, curvatures));
        if (h == 0 || s.score() > best.score()) best = s;
    }
    return best;
}

void ExpectSame(const Score& a, const Score& b, const std::string& what) {
    EXPECT_EQ(a.positionDistance, b.positionDistance) << what;
    EXPECT_EQ(a.curvatureDistance, b.curvatureDistance) << what;
    EXPECT_EQ(a.angleDistance, b.angleDistance) << what;
}

// Start points are dropped as soon as they cannot win; the answer must still be the full scan's,
// bit for bit, for close calls (noisy copies started anywhere, either way round), poor matches,
// and a loop of one repeated point where every start point ties.
TEST(LoopFeatures, DroppingHopelessStartPointsKeepsTheFullScansAnswer) {
    std::mt19937 rng(3);
    for (int trial = 0; trial < 40; ++trial) {
        const auto shape = trial == 0 ? std::vector<glm::vec2>{{5, 5}} : test::RandomPolyline(rng, 3 + trial % 7);
        const LoopFeatures loop(Resampled(shape, true));
        auto drawn = trial % 4 == 3 ? test::RandomPolyline(rng, 5) : test::Jittered(rng, shape, 3.0f);
        std::rotate(drawn.begin(), drawn.begin() + trial % static_cast<int>(drawn.size()), drawn.end());
        if (trial % 2) drawn = test::Reversed(drawn);
        drawn.push_back(drawn.front());
        const LineFeatures drawing(Resampled(drawn, false));
        const Score full = FullScan(loop, drawing.View());
        ExpectSame(loop.BestRotationScore(drawing.View()), full, "trial " + std::to_string(trial));

        // A bar just above the best drops everything; one at the best keeps it only on a tie.
        const auto guess = loop.LikelyBest(drawing.View());
        const float best = full.score();
        EXPECT_FALSE(loop.BestRotationScore(drawing.View(), {best, false}, guess)) << trial;
        const auto tie = loop.BestRotationScore(drawing.View(), {best, true}, guess);
        ASSERT_TRUE(tie) << trial;
        ExpectSame(*tie, full, "tie at trial " + std::to_string(trial));
    }
}

}  // namespace
}  // namespace ink
