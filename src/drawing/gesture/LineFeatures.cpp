#include "src/drawing/gesture/LineFeatures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace ink {

LineFeatures::LineFeatures(std::span<const glm::vec2> points) {
    std::copy_n(points.begin(), kGestureSamples, points_.begin());
    Measure();
}

LineFeatures::LineFeatures(const GestureLine& line, const UnitSquare* square) {
    NormalizeLine(line, square, points_);
    Measure();
}

void LineFeatures::Measure() {
    constexpr int n = kGestureSamples;
    constexpr int reach = kGestureReach;
    constexpr int ends =
        reach - 1;  // directions at each end whose reach is cut off, besides the first and last
    // The same values as Directions() and Curvatures(), with each chord measured once: the
    // turn at i compares chord i - reach with chord i, and the end directions are end chords.
    std::array<float, n - reach> chords;
    DirectionsBetween(points_.data() + reach, points_.data(), n - reach, chords.data());
    std::array<float, n> directions;
    directions[0] = chords[0];
    directions[n - 1] = chords[n - 1 - reach];
    DirectionsBetween(points_.data() + 2 * reach, points_.data(), n - 2 * reach, directions.data() + reach);
    // Near the ends the reach stops at the first or the last point: gathered, so that they too
    // go four at a time.
    std::array<glm::vec2, 2 * ends> to;
    std::array<glm::vec2, 2 * ends> from;
    std::copy_n(points_.begin() + reach + 1, ends, to.begin());
    std::fill_n(from.begin(), ends, points_[0]);
    std::fill_n(to.begin() + ends, ends, points_[n - 1]);
    std::copy_n(points_.begin() + n - 2 * reach, ends, from.begin() + ends);
    std::array<float, 2 * ends> endDirections;
    DirectionsBetween(to.data(), from.data(), 2 * ends, endDirections.data());
    std::copy_n(endDirections.begin(), ends, directions.begin() + 1);
    std::copy_n(endDirections.begin() + ends, ends, directions.begin() + n - reach);
    WrapAllDegrees(directions.data(), n, directions_.data());

    std::fill_n(curvatures_.begin(), reach, 0.0f);
    std::fill_n(curvatures_.begin() + n - reach, reach, 0.0f);
    DeltaAngles(chords.data(), chords.data() + reach, n - 2 * reach, curvatures_.data() + reach);
}

namespace {

constexpr float kDiagonal = std::numbers::sqrt2_v<float>;  // of the unit square

// Every term here is one correctly rounded operation after another, so the vector and the
// scalar forms give the same bits; only the three sums have an order, and they keep it.
void ScalarTerms(const LineView& a, const LineView& b, int i, float* position, float* curvature,
                 float* angle) {
    const glm::vec2 d = a.points[i] - b.points[i];
    position[i] = std::sqrt(d.x * d.x + d.y * d.y) / kDiagonal;
    curvature[i] = std::fabs(a.curvatures[i] - b.curvatures[i]) / 360.0f;
    angle[i] = std::fabs(DeltaAngle(a.directions[i], b.directions[i])) / 360.0f;
}

#if defined(__SSE2__)
// Terms of samples i .. i + 3. Falls back to the scalar form when a turn needs the full modulo
// (directions outside [0, 360], which resampled lines never have).
void VectorTerms(const LineView& a, const LineView& b, int i, float* position, float* curvature,
                 float* angle) {
    const float* pa = &a.points[i].x;
    const float* pb = &b.points[i].x;
    const __m128 d01 = _mm_sub_ps(_mm_loadu_ps(pa), _mm_loadu_ps(pb));
    const __m128 d23 = _mm_sub_ps(_mm_loadu_ps(pa + 4), _mm_loadu_ps(pb + 4));
    const __m128 sq01 = _mm_mul_ps(d01, d01);
    const __m128 sq23 = _mm_mul_ps(d23, d23);
    const __m128 xx = _mm_shuffle_ps(sq01, sq23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 yy = _mm_shuffle_ps(sq01, sq23, _MM_SHUFFLE(3, 1, 3, 1));
    _mm_storeu_ps(position + i, _mm_div_ps(_mm_sqrt_ps(_mm_add_ps(xx, yy)), _mm_set1_ps(kDiagonal)));

    const __m128 full = _mm_set1_ps(360.0f);
    const __m128 noSign = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 dc = _mm_sub_ps(_mm_loadu_ps(a.curvatures + i), _mm_loadu_ps(b.curvatures + i));
    _mm_storeu_ps(curvature + i, _mm_div_ps(_mm_and_ps(dc, noSign), full));

    __m128 r = _mm_sub_ps(_mm_loadu_ps(b.directions + i), _mm_loadu_ps(a.directions + i));
    // Lanes inside [-360, 360] need no modulo; NaN fails the test too.
    if (_mm_movemask_ps(_mm_cmple_ps(_mm_and_ps(r, noSign), full)) != 0xF) {
        for (int k = i; k < i + 4; ++k)
            angle[k] = std::fabs(DeltaAngle(a.directions[k], b.directions[k])) / 360.0f;
        return;
    }
    const __m128 negative = _mm_cmplt_ps(r, _mm_setzero_ps());
    r = _mm_or_ps(_mm_and_ps(negative, _mm_add_ps(r, full)), _mm_andnot_ps(negative, r));
    const __m128 beyondHalf = _mm_cmpgt_ps(r, _mm_set1_ps(180.0f));
    r = _mm_or_ps(_mm_and_ps(beyondHalf, _mm_sub_ps(r, full)), _mm_andnot_ps(beyondHalf, r));
    _mm_storeu_ps(angle + i, _mm_div_ps(_mm_and_ps(r, noSign), full));
}
#endif

// The terms of one comparison, kept until they are summed.
struct Terms {
    std::array<float, kGestureSamples> position;
    std::array<float, kGestureSamples> curvature;
    std::array<float, kGestureSamples> angle;

    void Fill(const LineView& a, const LineView& b) {
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= kGestureSamples; i += 4)
            VectorTerms(a, b, i, position.data(), curvature.data(), angle.data());
#endif
        for (; i < kGestureSamples; ++i)
            ScalarTerms(a, b, i, position.data(), curvature.data(), angle.data());
    }
};

}  // namespace

Score LinearScore(const LineView& a, const LineView& b) {
    Terms t;
    t.Fill(a, b);
    Score s;
    for (std::size_t k = 0; k < kGestureSamples; ++k) {
        s.positionDistance += t.position[k];
        s.curvatureDistance += t.curvature[k];
        s.angleDistance += t.angle[k];
    }
    return s;
}

std::array<Score, 2> LinearScores(const LineView& a, const LineView& b0, const LineView& b1) {
    Terms t0;
    Terms t1;
    t0.Fill(a, b0);
    t1.Fill(a, b1);
    // Each sum keeps its own order; running six of them side by side only hides their latency.
    std::array<Score, 2> s;
    for (std::size_t k = 0; k < kGestureSamples; ++k) {
        s[0].positionDistance += t0.position[k];
        s[0].curvatureDistance += t0.curvature[k];
        s[0].angleDistance += t0.angle[k];
        s[1].positionDistance += t1.position[k];
        s[1].curvatureDistance += t1.curvature[k];
        s[1].angleDistance += t1.angle[k];
    }
    return s;
}

}  // namespace ink
