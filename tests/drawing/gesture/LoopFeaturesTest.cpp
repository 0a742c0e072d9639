#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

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
        const auto shape =
            trial == 0 ? std::vector<glm::vec2>{{5, 5}} : test::RandomPolyline(rng, 3 + trial % 7);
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

// A comparison is the three sums of the point-by-point terms, in sample order, whatever the
// width of the registers; directions that need the full modulo (a view from elsewhere than a
// resampled line) give the same sums as plain ones.
TEST(LineFeatures, ComparisonsAreOrderedSumsInEveryWidth) {
    std::mt19937 rng(3);
    const LineFeatures a(Resampled(test::RandomPolyline(rng, 7), false));
    const LineFeatures b(Resampled(test::RandomPolyline(rng, 5), false));
    const LineFeatures c(Resampled(test::RandomPolyline(rng, 9), false));
    const auto copy = [](const LineView& v, std::vector<float>& directions, std::vector<float>& curvatures) {
        directions.assign(v.directions, v.directions + kGestureSamples);
        curvatures.assign(v.curvatures, v.curvatures + kGestureSamples);
    };
    std::vector<float> da, ca, db, cb;
    copy(b.View(), db, cb);
    const auto plain = [](const LineView& x, const LineView& y) {
        Score s;
        for (int i = 0; i < kGestureSamples; ++i) {
            const glm::vec2 d = x.points[i] - y.points[i];
            s.positionDistance += std::sqrt(d.x * d.x + d.y * d.y) / std::sqrt(2.0f);
            s.curvatureDistance += std::fabs(x.curvatures[i] - y.curvatures[i]) / 360.0f;
            s.angleDistance += std::fabs(DeltaAngle(x.directions[i], y.directions[i])) / 360.0f;
        }
        return s;
    };
    for (int turnsOut : {-1, 3, 50, 97, 100}) {
        copy(a.View(), da, ca);
        if (turnsOut >= 0) da[static_cast<std::size_t>(turnsOut)] += 720.0f;
        const LineView va{a.View().points, da.data(), ca.data()};
        const LineView vb{b.View().points, db.data(), cb.data()};
        for (bool wide : {true, false}) {
            AllowWideVectors(wide);
            const std::string what = std::to_string(turnsOut) + (wide ? " wide" : "");
            ExpectSame(LinearScore(va, vb), plain(va, vb), what);
            const auto both = LinearScores(va, vb, c.View());
            ExpectSame(both[0], plain(va, vb), what + " first of two");
            ExpectSame(both[1], plain(va, c.View()), what + " second of two");
        }
    }
    AllowWideVectors(true);
}

}  // namespace
}  // namespace ink
