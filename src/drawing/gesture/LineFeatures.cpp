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
// scalar forms give the same bits; only the three sums have an order, and they keep it. This
// adds sample i's terms to the sums.
void AddScalarTerms(const LineView& a, const LineView& b, int i, Score& s) {
    const glm::vec2 d = a.points[i] - b.points[i];
    s.positionDistance += std::sqrt(d.x * d.x + d.y * d.y) / kDiagonal;
    s.curvatureDistance += std::fabs(a.curvatures[i] - b.curvatures[i]) / 360.0f;
    s.angleDistance += std::fabs(DeltaAngle(a.directions[i], b.directions[i])) / 360.0f;
}

#if defined(__SSE2__)
struct VectorTerms {
    __m128 position;
    __m128 curvature;
    __m128 angle;
};

// Terms of samples i .. i + 3. Falls back to the scalar form when a turn needs the full modulo
// (directions outside [0, 360], which resampled lines never have).
[[gnu::always_inline]] inline VectorTerms TermsOfFour(const LineView& a, const LineView& b, int i) {
    VectorTerms out;
    const float* pa = &a.points[i].x;
    const float* pb = &b.points[i].x;
    const __m128 d01 = _mm_sub_ps(_mm_loadu_ps(pa), _mm_loadu_ps(pb));
    const __m128 d23 = _mm_sub_ps(_mm_loadu_ps(pa + 4), _mm_loadu_ps(pb + 4));
    const __m128 sq01 = _mm_mul_ps(d01, d01);
    const __m128 sq23 = _mm_mul_ps(d23, d23);
    const __m128 xx = _mm_shuffle_ps(sq01, sq23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 yy = _mm_shuffle_ps(sq01, sq23, _MM_SHUFFLE(3, 1, 3, 1));
    out.position = _mm_div_ps(_mm_sqrt_ps(_mm_add_ps(xx, yy)), _mm_set1_ps(kDiagonal));

    const __m128 full = _mm_set1_ps(360.0f);
    const __m128 noSign = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 dc = _mm_sub_ps(_mm_loadu_ps(a.curvatures + i), _mm_loadu_ps(b.curvatures + i));
    out.curvature = _mm_div_ps(_mm_and_ps(dc, noSign), full);

    __m128 r = _mm_sub_ps(_mm_loadu_ps(b.directions + i), _mm_loadu_ps(a.directions + i));
    // Lanes inside [-360, 360] need no modulo; NaN fails the test too.
    if (_mm_movemask_ps(_mm_cmple_ps(_mm_and_ps(r, noSign), full)) != 0xF) {
        float angle[4];
        for (int k = 0; k < 4; ++k)
            angle[k] = std::fabs(DeltaAngle(a.directions[i + k], b.directions[i + k])) / 360.0f;
        out.angle = _mm_loadu_ps(angle);
        return out;
    }
    const __m128 negative = _mm_cmplt_ps(r, _mm_setzero_ps());
    r = _mm_or_ps(_mm_and_ps(negative, _mm_add_ps(r, full)), _mm_andnot_ps(negative, r));
    const __m128 beyondHalf = _mm_cmpgt_ps(r, _mm_set1_ps(180.0f));
    r = _mm_or_ps(_mm_and_ps(beyondHalf, _mm_sub_ps(r, full)), _mm_andnot_ps(beyondHalf, r));
    out.angle = _mm_div_ps(_mm_and_ps(r, noSign), full);
    return out;
}

// The three sums of one comparison side by side in one register (position, curvature, angle),
// each still taking its terms in sample order.
struct LaneSums {
    __m128 sums = _mm_setzero_ps();

    void Add(const VectorTerms& t) {
        __m128 s0 = t.position, s1 = t.curvature, s2 = t.angle, s3 = _mm_setzero_ps();
        _MM_TRANSPOSE4_PS(s0, s1, s2, s3);  // now one sample's three terms each
        sums = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(sums, s0), s1), s2), s3);
    }
    Score Get() const {
        float lanes[4];
        _mm_storeu_ps(lanes, sums);
        return {lanes[0], lanes[1], lanes[2]};
    }
};
#endif

}  // namespace

Score LinearScore(const LineView& a, const LineView& b) {
    int i = 0;
    Score s;
#if defined(__SSE2__)
    LaneSums sums;
    for (; i + 4 <= kGestureSamples; i += 4) sums.Add(TermsOfFour(a, b, i));
    s = sums.Get();
#endif
    for (; i < kGestureSamples; ++i) AddScalarTerms(a, b, i, s);
    return s;
}

std::array<Score, 2> LinearScores(const LineView& a, const LineView& b0, const LineView& b1) {
    int i = 0;
    std::array<Score, 2> s;
#if defined(__SSE2__)
    // Two comparisons side by side only hide each other's latency.
    LaneSums sums0;
    LaneSums sums1;
    for (; i + 4 <= kGestureSamples; i += 4) {
        sums0.Add(TermsOfFour(a, b0, i));
        sums1.Add(TermsOfFour(a, b1, i));
    }
    s = {sums0.Get(), sums1.Get()};
#endif
    for (; i < kGestureSamples; ++i) {
        AddScalarTerms(a, b0, i, s[0]);
        AddScalarTerms(a, b1, i, s[1]);
    }
    return s;
}

}  // namespace ink
