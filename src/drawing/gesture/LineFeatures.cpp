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
    directions_[0] = WrapDegrees(chords[0]);
    directions_[n - 1] = WrapDegrees(chords[n - 1 - reach]);
    WrappedDirectionsBetween(points_.data() + 2 * reach, points_.data(), n - 2 * reach,
                             directions_.data() + reach);
    // Near the ends the reach stops at the first or the last point: gathered, so that they too
    // go several at a time.
    std::array<glm::vec2, 2 * ends> to;
    std::array<glm::vec2, 2 * ends> from;
    std::copy_n(points_.begin() + reach + 1, ends, to.begin());
    std::fill_n(from.begin(), ends, points_[0]);
    std::fill_n(to.begin() + ends, ends, points_[n - 1]);
    std::copy_n(points_.begin() + n - 2 * reach, ends, from.begin() + ends);
    std::array<float, 2 * ends> endDirections;
    WrappedDirectionsBetween(to.data(), from.data(), 2 * ends, endDirections.data());
    std::copy_n(endDirections.begin(), ends, directions_.begin() + 1);
    std::copy_n(endDirections.begin() + ends, ends, directions_.begin() + n - reach);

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
// A LineView's pointers as floats, read once per comparison.
struct FlatLine {
    const float* points;
    const float* directions;
    const float* curvatures;

    explicit FlatLine(const LineView& v)
        : points(&v.points[0].x), directions(v.directions), curvatures(v.curvatures) {}
};

struct VectorTerms {
    __m128 position;
    __m128 curvature;
    __m128 angle;
};

// Terms of samples i .. i + 3; false, and nothing measured, when a turn needs the full modulo
// (directions outside [0, 360], which resampled lines never have): the scalar form does those.
[[gnu::always_inline]] inline bool TermsOfFour(const FlatLine& a, const FlatLine& b, int i,
                                               VectorTerms& out) {
    const __m128 full = _mm_set1_ps(360.0f);
    const __m128 noSign = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    __m128 r = _mm_sub_ps(_mm_loadu_ps(b.directions + i), _mm_loadu_ps(a.directions + i));
    // Lanes inside [-360, 360] need no modulo; NaN fails the test too.
    if (_mm_movemask_ps(_mm_cmple_ps(_mm_and_ps(r, noSign), full)) != 0xF) return false;
    const __m128 negative = _mm_cmplt_ps(r, _mm_setzero_ps());
    r = _mm_or_ps(_mm_and_ps(negative, _mm_add_ps(r, full)), _mm_andnot_ps(negative, r));
    const __m128 beyondHalf = _mm_cmpgt_ps(r, _mm_set1_ps(180.0f));
    r = _mm_or_ps(_mm_and_ps(beyondHalf, _mm_sub_ps(r, full)), _mm_andnot_ps(beyondHalf, r));
    out.angle = _mm_div_ps(_mm_and_ps(r, noSign), full);

    const __m128 dc = _mm_sub_ps(_mm_loadu_ps(a.curvatures + i), _mm_loadu_ps(b.curvatures + i));
    out.curvature = _mm_div_ps(_mm_and_ps(dc, noSign), full);

    const float* pa = a.points + 2 * i;
    const float* pb = b.points + 2 * i;
    const __m128 d01 = _mm_sub_ps(_mm_loadu_ps(pa), _mm_loadu_ps(pb));
    const __m128 d23 = _mm_sub_ps(_mm_loadu_ps(pa + 4), _mm_loadu_ps(pb + 4));
    const __m128 sq01 = _mm_mul_ps(d01, d01);
    const __m128 sq23 = _mm_mul_ps(d23, d23);
    const __m128 xx = _mm_shuffle_ps(sq01, sq23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 yy = _mm_shuffle_ps(sq01, sq23, _MM_SHUFFLE(3, 1, 3, 1));
    out.position = _mm_div_ps(_mm_sqrt_ps(_mm_add_ps(xx, yy)), _mm_set1_ps(kDiagonal));
    return true;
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

// Samples from `from` up to kNarrowSamples added to the sums of one or two comparisons, four
// at a time; false when a turn needs the full modulo.
constexpr int kNarrowSamples = kGestureSamples / 4 * 4;

bool NarrowSums(const LineView& a, const LineView& b, int from, LaneSums& sums) {
    const FlatLine fa(a), fb(b);
    VectorTerms t;
    for (int i = from; i < kNarrowSamples; i += 4) {
        if (!TermsOfFour(fa, fb, i, t)) return false;
        sums.Add(t);
    }
    return true;
}

bool NarrowSums(const LineView& a, const LineView& b0, const LineView& b1, int from, LaneSums (&sums)[2]) {
    const FlatLine fa(a), f0(b0), f1(b1);
    VectorTerms t0;
    VectorTerms t1;
    for (int i = from; i < kNarrowSamples; i += 4) {
        if (!TermsOfFour(fa, f0, i, t0) || !TermsOfFour(fa, f1, i, t1)) return false;
        sums[0].Add(t0);
        sums[1].Add(t1);
    }
    return true;
}
#endif

#if defined(INK_GESTURE_AVX2)
// TermsOfFour eight at a time: the same operations lane by lane, so the same bits.
struct WideTerms {
    __m256 position;
    __m256 curvature;
    __m256 angle;
};

// False, and nothing measured, when a turn needs the full modulo.
[[gnu::target("avx2"), gnu::always_inline]] inline bool TermsOfEight(const FlatLine& a, const FlatLine& b,
                                                                     int i, WideTerms& out) {
    const __m256 full = _mm256_set1_ps(360.0f);
    const __m256 noSign = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    __m256 r = _mm256_sub_ps(_mm256_loadu_ps(b.directions + i), _mm256_loadu_ps(a.directions + i));
    if (_mm256_movemask_ps(_mm256_cmp_ps(_mm256_and_ps(r, noSign), full, _CMP_LE_OQ)) != 0xFF) return false;
    r = _mm256_blendv_ps(r, _mm256_add_ps(r, full), _mm256_cmp_ps(r, _mm256_setzero_ps(), _CMP_LT_OQ));
    r = _mm256_blendv_ps(r, _mm256_sub_ps(r, full), _mm256_cmp_ps(r, _mm256_set1_ps(180.0f), _CMP_GT_OQ));
    out.angle = _mm256_div_ps(_mm256_and_ps(r, noSign), full);

    const __m256 dc = _mm256_sub_ps(_mm256_loadu_ps(a.curvatures + i), _mm256_loadu_ps(b.curvatures + i));
    out.curvature = _mm256_div_ps(_mm256_and_ps(dc, noSign), full);

    const float* pa = a.points + 2 * i;
    const float* pb = b.points + 2 * i;
    const __m256 d0 = _mm256_sub_ps(_mm256_loadu_ps(pa), _mm256_loadu_ps(pb));
    const __m256 d1 = _mm256_sub_ps(_mm256_loadu_ps(pa + 8), _mm256_loadu_ps(pb + 8));
    const __m256 sq0 = _mm256_mul_ps(d0, d0);
    const __m256 sq1 = _mm256_mul_ps(d1, d1);
    // Within each half: samples 0, 1, 4, 5, then 2, 3, 6, 7; put back in order after.
    const __m256 xx = _mm256_shuffle_ps(sq0, sq1, _MM_SHUFFLE(2, 0, 2, 0));
    const __m256 yy = _mm256_shuffle_ps(sq0, sq1, _MM_SHUFFLE(3, 1, 3, 1));
    const __m256d mixed = _mm256_castps_pd(_mm256_sqrt_ps(_mm256_add_ps(xx, yy)));
    out.position = _mm256_div_ps(_mm256_castpd_ps(_mm256_permute4x64_pd(mixed, _MM_SHUFFLE(3, 1, 2, 0))),
                                 _mm256_set1_ps(kDiagonal));
    return true;
}

// LaneSums::Add of eight samples, in sample order.
[[gnu::target("avx2"), gnu::always_inline]] inline __m128 AddEight(__m128 s, const WideTerms& t) {
    const __m256 zero = _mm256_setzero_ps();
    // One sample's three terms in each half: samples k and k + 4.
    const __m256d pc01 = _mm256_castps_pd(_mm256_unpacklo_ps(t.position, t.curvature));
    const __m256d pc23 = _mm256_castps_pd(_mm256_unpackhi_ps(t.position, t.curvature));
    const __m256d a01 = _mm256_castps_pd(_mm256_unpacklo_ps(t.angle, zero));
    const __m256d a23 = _mm256_castps_pd(_mm256_unpackhi_ps(t.angle, zero));
    const __m256 s0 = _mm256_castpd_ps(_mm256_unpacklo_pd(pc01, a01));
    const __m256 s1 = _mm256_castpd_ps(_mm256_unpackhi_pd(pc01, a01));
    const __m256 s2 = _mm256_castpd_ps(_mm256_unpacklo_pd(pc23, a23));
    const __m256 s3 = _mm256_castpd_ps(_mm256_unpackhi_pd(pc23, a23));
    s = _mm_add_ps(s, _mm256_castps256_ps128(s0));
    s = _mm_add_ps(s, _mm256_castps256_ps128(s1));
    s = _mm_add_ps(s, _mm256_castps256_ps128(s2));
    s = _mm_add_ps(s, _mm256_castps256_ps128(s3));
    s = _mm_add_ps(s, _mm256_extractf128_ps(s0, 1));
    s = _mm_add_ps(s, _mm256_extractf128_ps(s1, 1));
    s = _mm_add_ps(s, _mm256_extractf128_ps(s2, 1));
    return _mm_add_ps(s, _mm256_extractf128_ps(s3, 1));
}

// The first kWideSamples samples' sums of one or two comparisons, eight samples at a time;
// false, and nothing summed, when a turn needs the full modulo (the narrow form handles it).
constexpr int kWideSamples = kGestureSamples / 8 * 8;

[[gnu::target("avx2")]] bool WideSums(const LineView& a, const LineView& b, LaneSums& sums) {
    const FlatLine wa(a), wb(b);
    __m128 s = _mm_setzero_ps();
    WideTerms t;
    for (int i = 0; i < kWideSamples; i += 8) {
        if (!TermsOfEight(wa, wb, i, t)) return false;
        s = AddEight(s, t);
    }
    sums.sums = s;
    return true;
}

[[gnu::target("avx2")]] bool WideSums(const LineView& a, const LineView& b0, const LineView& b1,
                                      LaneSums (&sums)[2]) {
    const FlatLine wa(a), w0(b0), w1(b1);
    __m128 s0 = _mm_setzero_ps();
    __m128 s1 = _mm_setzero_ps();
    WideTerms t0;
    WideTerms t1;
    for (int i = 0; i < kWideSamples; i += 8) {
        if (!TermsOfEight(wa, w0, i, t0) || !TermsOfEight(wa, w1, i, t1)) return false;
        s0 = AddEight(s0, t0);
        s1 = AddEight(s1, t1);
    }
    sums[0].sums = s0;
    sums[1].sums = s1;
    return true;
}
#endif

}  // namespace

// Where a comparison meets a turn that needs the full modulo, it starts again one sample at a
// time: the scalar form gives the same bits.
Score LinearScore(const LineView& a, const LineView& b) {
    int i = 0;
    Score s;
#if defined(__SSE2__)
    LaneSums sums;
    int done = 0;
#if defined(INK_GESTURE_AVX2)
    if (UseWideVectors() && WideSums(a, b, sums)) done = kWideSamples;
#endif
    if (NarrowSums(a, b, done, sums)) {
        s = sums.Get();
        i = kNarrowSamples;
    }
#endif
    for (; i < kGestureSamples; ++i) AddScalarTerms(a, b, i, s);
    return s;
}

std::array<Score, 2> LinearScores(const LineView& a, const LineView& b0, const LineView& b1) {
    int i = 0;
    std::array<Score, 2> s;
#if defined(__SSE2__)
    // Two comparisons side by side only hide each other's latency.
    LaneSums sums[2];
    int done = 0;
#if defined(INK_GESTURE_AVX2)
    if (UseWideVectors() && WideSums(a, b0, b1, sums)) done = kWideSamples;
#endif
    if (NarrowSums(a, b0, b1, done, sums)) {
        s = {sums[0].Get(), sums[1].Get()};
        i = kNarrowSamples;
    }
#endif
    for (; i < kGestureSamples; ++i) {
        AddScalarTerms(a, b0, i, s[0]);
        AddScalarTerms(a, b1, i, s[1]);
    }
    return s;
}

}  // namespace ink
