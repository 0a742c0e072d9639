#include "src/drawing/gesture/GestureGeometry.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// The vector paths below do the same correctly rounded operations as the scalar ones, lane by
// lane, so both give the same bits.

namespace ink {
namespace {

constexpr float kClosingFactor = 0.99f;

float Length(glm::vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, float t) {
    return a + (b - a) * t;
}

// Room for a stroke's points on the stack; only very long strokes go to the heap.
template <typename T>
class Scratch {
public:
    explicit Scratch(std::size_t count) {
        if (count > local_.size()) heap_.resize(count);
        data_ = count > local_.size() ? heap_.data() : local_.data();
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    T* data() { return data_; }

private:
    std::array<T, 512> local_;
    std::vector<T> heap_;
    T* data_;
};

// The sample positions k / n of the usual resolution, folded at compile time (correctly
// rounded, like the division at run time).
constexpr std::array<float, kGestureSamples> kSampleSteps = [] {
    std::array<float, kGestureSamples> steps{};
    for (int k = 0; k < kGestureSamples; ++k)
        steps[static_cast<std::size_t>(k)] = static_cast<float>(k) / static_cast<float>(kGestureDetail);
    return steps;
}();

float SampleStep(int k, int n) {
    if (n == kGestureDetail) return kSampleSteps[static_cast<std::size_t>(k)];
    return n > 0 ? static_cast<float>(k) / static_cast<float>(n) : 0.0f;
}

struct Box {
    glm::vec2 lo;
    glm::vec2 hi;
};

#if defined(INK_GESTURE_AVX2)
// Grow's loop four points at a time, into its registers; returns how many points it took.
[[gnu::target("avx2")]] std::size_t GrowWide(const glm::vec2* p, std::size_t count, __m128& lo, __m128& hi,
                                             __m128& probe) {
    __m256 lo8 = _mm256_set_m128(lo, lo);
    __m256 hi8 = _mm256_set_m128(hi, hi);
    __m256 probe8 = _mm256_setzero_ps();
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256 v = _mm256_loadu_ps(&p[i].x);
        lo8 = _mm256_min_ps(v, lo8);
        hi8 = _mm256_max_ps(v, hi8);
        probe8 = _mm256_add_ps(probe8, _mm256_sub_ps(v, v));
    }
    lo = _mm_min_ps(_mm256_castps256_ps128(lo8), _mm256_extractf128_ps(lo8, 1));
    hi = _mm_max_ps(_mm256_castps256_ps128(hi8), _mm256_extractf128_ps(hi8, 1));
    probe = _mm_add_ps(_mm256_castps256_ps128(probe8), _mm256_extractf128_ps(probe8, 1));
    return i;
}

// MapIntoSquare's loop four points at a time; returns how many points it mapped.
[[gnu::target("avx2")]] std::size_t MapIntoSquareWide(const glm::vec2* from, glm::vec2* to, std::size_t count,
                                                      glm::vec2 corner, float side) {
    const __m256 origin =
        _mm256_setr_ps(corner.x, corner.y, corner.x, corner.y, corner.x, corner.y, corner.x, corner.y);
    const __m256 divisor = _mm256_set1_ps(side);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256 v = _mm256_div_ps(_mm256_sub_ps(_mm256_loadu_ps(&from[i].x), origin), divisor);
        _mm256_storeu_ps(&to[i].x, _mm256_min_ps(one, _mm256_max_ps(zero, v)));
    }
    return i;
}
#endif

// Grows box by the points and tells whether all of them are finite. The extremes are those of
// std::min and std::max taken point by point; only the sign of a zero may differ, and the
// square made from the box does not depend on it.
bool Grow(Box& box, const glm::vec2* p, std::size_t count) {
    std::size_t i = 0;
    bool finite = true;
#if defined(__SSE2__)
    if (count >= 2) {
        __m128 lo = _mm_setr_ps(box.lo.x, box.lo.y, box.lo.x, box.lo.y);
        __m128 hi = _mm_setr_ps(box.hi.x, box.hi.y, box.hi.x, box.hi.y);
        // v - v is 0 for every finite v and NaN otherwise, and a NaN survives the sum.
        __m128 probe = _mm_setzero_ps();
#if defined(INK_GESTURE_AVX2)
        if (count >= 8 && UseWideVectors()) i = GrowWide(p, count, lo, hi, probe);
#endif
        for (; i + 2 <= count; i += 2) {
            const __m128 v = _mm_loadu_ps(&p[i].x);
            lo = _mm_min_ps(v, lo);
            hi = _mm_max_ps(v, hi);
            probe = _mm_add_ps(probe, _mm_sub_ps(v, v));
        }
        lo = _mm_min_ps(lo, _mm_movehl_ps(lo, lo));
        hi = _mm_max_ps(hi, _mm_movehl_ps(hi, hi));
        alignas(16) float l[4], h[4];
        _mm_store_ps(l, lo);
        _mm_store_ps(h, hi);
        box.lo = glm::vec2(l[0], l[1]);
        box.hi = glm::vec2(h[0], h[1]);
        finite = _mm_movemask_ps(_mm_cmpunord_ps(probe, probe)) == 0;
    }
#endif
    for (; i < count; ++i) {
        const glm::vec2 v = p[i];
        finite = finite && std::isfinite(v.x) && std::isfinite(v.y);
        box.lo = glm::vec2(std::min(box.lo.x, v.x), std::min(box.lo.y, v.y));
        box.hi = glm::vec2(std::max(box.hi.x, v.x), std::max(box.hi.y, v.y));
    }
    return finite;
}

UnitSquare SquareAround(const Box& box) {
    const glm::vec2 size = box.hi - box.lo;
    const float side = std::max(size.x, size.y);
    const glm::vec2 centre = box.lo + size * 0.5f;
    return {centre - glm::vec2(side * 0.5f), side};
}

// to[i] = (from[i] - corner) / side, clamped into [0, 1] the way std::clamp does; every point
// goes to the origin when side is 0. to may be from.
void MapIntoSquare(const glm::vec2* from, glm::vec2* to, std::size_t count, const UnitSquare& square) {
    if (square.side == 0.0f) {
        std::fill(to, to + count, glm::vec2(0.0f));
        return;
    }
    const glm::vec2 corner = square.corner;
    const float side = square.side;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128 origin = _mm_setr_ps(corner.x, corner.y, corner.x, corner.y);
    const __m128 divisor = _mm_set1_ps(side);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
#if defined(INK_GESTURE_AVX2)
    if (count >= 8 && UseWideVectors()) i = MapIntoSquareWide(from, to, count, corner, side);
#endif
    for (; i + 2 <= count; i += 2) {
        const __m128 v = _mm_div_ps(_mm_sub_ps(_mm_loadu_ps(&from[i].x), origin), divisor);
        // std::clamp's order of tests: a NaN stays, as it does there.
        _mm_storeu_ps(&to[i].x, _mm_min_ps(one, _mm_max_ps(zero, v)));
    }
#endif
    for (; i < count; ++i) {
        const glm::vec2 p = from[i];
        to[i] = glm::vec2(std::clamp((p.x - corner.x) / side, 0.0f, 1.0f),
                          std::clamp((p.y - corner.y) / side, 0.0f, 1.0f));
    }
}

void ScaleInPlace(GestureData& data) {
    const glm::vec2* seed = nullptr;
    for (const GestureLine& line : data.lines) {
        if (!line.points.empty()) {
            seed = &line.points.front();
            break;
        }
    }
    if (!seed) return;

    Box box{*seed, *seed};
    for (const GestureLine& line : data.lines) Grow(box, line.points.data(), line.points.size());
    const UnitSquare square = SquareAround(box);
    for (GestureLine& line : data.lines)
        MapIntoSquare(line.points.data(), line.points.data(), line.points.size(), square);
}

#if defined(INK_GESTURE_AVX2)
// SegmentLengths eight segments at a time; returns how many it measured.
[[gnu::target("avx2")]] std::size_t SegmentLengthsWide(const glm::vec2* p, std::size_t count, float* out) {
    std::size_t i = 0;
    for (; i + 8 < count; i += 8) {
        const float* f = &p[i].x;
        const __m256 d0 = _mm256_sub_ps(_mm256_loadu_ps(f + 2), _mm256_loadu_ps(f));
        const __m256 d1 = _mm256_sub_ps(_mm256_loadu_ps(f + 10), _mm256_loadu_ps(f + 8));
        const __m256 sq0 = _mm256_mul_ps(d0, d0);
        const __m256 sq1 = _mm256_mul_ps(d1, d1);
        // Within each half: segments 0, 1, 4, 5, then 2, 3, 6, 7; put back in order after.
        const __m256 xx = _mm256_shuffle_ps(sq0, sq1, _MM_SHUFFLE(2, 0, 2, 0));
        const __m256 yy = _mm256_shuffle_ps(sq0, sq1, _MM_SHUFFLE(3, 1, 3, 1));
        const __m256d mixed = _mm256_castps_pd(_mm256_sqrt_ps(_mm256_add_ps(xx, yy)));
        _mm256_storeu_ps(out + i, _mm256_castpd_ps(_mm256_permute4x64_pd(mixed, _MM_SHUFFLE(3, 1, 2, 0))));
    }
    return i;
}
#endif

// out[i] = |p[i + 1] - p[i]| for every segment.
void SegmentLengths(const glm::vec2* p, std::size_t count, float* out) {
    std::size_t i = 0;
#if defined(INK_GESTURE_AVX2)
    if (count > 8 && UseWideVectors()) i = SegmentLengthsWide(p, count, out);
#endif
#if defined(__SSE2__)
    for (; i + 4 < count; i += 4) {
        const float* f = &p[i].x;
        const __m128 d01 = _mm_sub_ps(_mm_loadu_ps(f + 2), _mm_loadu_ps(f));
        const __m128 d23 = _mm_sub_ps(_mm_loadu_ps(f + 6), _mm_loadu_ps(f + 4));
        const __m128 sq01 = _mm_mul_ps(d01, d01);
        const __m128 sq23 = _mm_mul_ps(d23, d23);
        const __m128 xx = _mm_shuffle_ps(sq01, sq23, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 yy = _mm_shuffle_ps(sq01, sq23, _MM_SHUFFLE(3, 1, 3, 1));
        _mm_storeu_ps(out + i, _mm_sqrt_ps(_mm_add_ps(xx, yy)));
    }
#endif
    for (; i + 1 < count; ++i) out[i] = Length(p[i + 1] - p[i]);
}

void DivideAll(float* values, std::size_t count, float by) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128 divisor = _mm_set1_ps(by);
    for (; i + 4 <= count; i += 4) _mm_storeu_ps(values + i, _mm_div_ps(_mm_loadu_ps(values + i), divisor));
#endif
    for (; i < count; ++i) values[i] /= by;
}

glm::vec2 Sample(const glm::vec2* points, const float* t, std::size_t i, float x) {
    const float span = t[i + 1] - t[i];
    const float f = span == 0.0f ? 0.0f : std::clamp((x - t[i]) / span, 0.0f, 1.0f);
    return Lerp(points[i], points[i + 1], f);
}

// The rule: sample x lies on the first segment i with t[i] <= x <= t[i + 1]; with no such
// segment it is the first point for x <= 0.5 and the last one otherwise. The segment never moves
// backwards as x grows, so the scan resumes where the previous sample was found.
void ScanSegments(const glm::vec2* points, const float* t, std::size_t count, int n, glm::vec2* out) {
    std::size_t from = 0;
    for (int k = 0; k <= n; ++k) {
        const float x = SampleStep(k, n);
        glm::vec2 sample = x <= 0.5f ? points[0] : points[count - 1];
        for (std::size_t i = from; i + 1 < count; ++i) {
            if (t[i] <= x && x <= t[i + 1]) {
                sample = Sample(points, t, i, x);
                from = i;
                break;
            }
        }
        out[k] = sample;
    }
}

// The sample steps with one beyond the last, so that every guess below has a next step.
constexpr std::array<float, kGestureSamples + 1> kPaddedSteps = [] {
    std::array<float, kGestureSamples + 1> steps{};
    for (int k = 0; k < kGestureSamples; ++k)
        steps[static_cast<std::size_t>(k)] = kSampleSteps[static_cast<std::size_t>(k)];
    steps[kGestureSamples] = std::numeric_limits<float>::infinity();
    return steps;
}();

#if defined(INK_GESTURE_AVX2)
// ScanClimbingSegments' sampling eight samples at a time: the same operations lane by lane.
// Sample k's segment is the largest of segment[0 .. k], `latest` the largest so far; returns
// how many samples it took.
[[gnu::target("avx2")]] std::size_t SampleSegmentsWide(const glm::vec2* points, const float* t,
                                                       const std::uint32_t* segment, std::uint32_t& latest,
                                                       glm::vec2* out) {
    const auto ends = [](const void* a, const void* b) {
        const __m128 low = _mm_loadl_pi(_mm_setzero_ps(), static_cast<const __m64*>(a));
        return _mm_loadh_pi(low, static_cast<const __m64*>(b));
    };
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    std::uint32_t run = latest;
    std::size_t k = 0;
    for (; k + 8 <= kGestureSamples; k += 8) {
        std::uint32_t i[8];
        for (std::size_t l = 0; l < 8; ++l) {
            run = std::max(run, segment[k + l]);
            i[l] = run;
        }
        // t[i] and t[i + 1] of samples 0, 1 | 4, 5 and of 2, 3 | 6, 7.
        const __m256 t0145 = _mm256_set_m128(ends(t + i[4], t + i[5]), ends(t + i[0], t + i[1]));
        const __m256 t2367 = _mm256_set_m128(ends(t + i[6], t + i[7]), ends(t + i[2], t + i[3]));
        const __m256 t0 = _mm256_shuffle_ps(t0145, t2367, _MM_SHUFFLE(2, 0, 2, 0));
        const __m256 span = _mm256_sub_ps(_mm256_shuffle_ps(t0145, t2367, _MM_SHUFFLE(3, 1, 3, 1)), t0);
        const __m256 q = _mm256_div_ps(_mm256_sub_ps(_mm256_loadu_ps(kSampleSteps.data() + k), t0), span);
        const __m256 clamped = _mm256_min_ps(one, _mm256_max_ps(zero, q));
        const __m256 f = _mm256_andnot_ps(_mm256_cmp_ps(span, zero, _CMP_EQ_OQ), clamped);
        // Each sample's factor twice, for x and y: samples 0 - 3, then 4 - 7.
        const __m256 fLow = _mm256_unpacklo_ps(f, f);
        const __m256 fHigh = _mm256_unpackhi_ps(f, f);
        const __m256 f0123 = _mm256_permute2f128_ps(fLow, fHigh, 0x20);
        const __m256 f4567 = _mm256_permute2f128_ps(fLow, fHigh, 0x31);
        // Points i and i + 1 of each sample, one load each.
        __m128 p[8];
        for (std::size_t l = 0; l < 8; ++l) p[l] = _mm_loadu_ps(&points[i[l]].x);
        const __m256 a0123 = _mm256_set_m128(_mm_movelh_ps(p[2], p[3]), _mm_movelh_ps(p[0], p[1]));
        const __m256 b0123 = _mm256_set_m128(_mm_movehl_ps(p[3], p[2]), _mm_movehl_ps(p[1], p[0]));
        const __m256 a4567 = _mm256_set_m128(_mm_movelh_ps(p[6], p[7]), _mm_movelh_ps(p[4], p[5]));
        const __m256 b4567 = _mm256_set_m128(_mm_movehl_ps(p[7], p[6]), _mm_movehl_ps(p[5], p[4]));
        _mm256_storeu_ps(&out[k].x, _mm256_add_ps(a0123, _mm256_mul_ps(_mm256_sub_ps(b0123, a0123), f0123)));
        _mm256_storeu_ps(&out[k + 4].x,
                         _mm256_add_ps(a4567, _mm256_mul_ps(_mm256_sub_ps(b4567, a4567), f4567)));
    }
    latest = run;
    return k;
}
#endif

// ScanSegments at the usual resolution for a stroke with a finite, non-zero length: then t
// climbs from 0 to exactly 1, every sample has a segment, and the first one holding sample x_k
// is the one before the first t that reaches x_k: its index is the last j >= 1 whose t[j] is
// below x_k, or 0. Worked out the other way round, without a branch per sample (a coin toss
// where strokes are uneven): t[j] < x_k exactly when k >= below(j), the number of samples at or
// below t[j].
void ScanClimbingSegments(const glm::vec2* points, const float* t, std::size_t count, glm::vec2* out) {
    constexpr std::size_t samples = kGestureSamples;
    std::array<std::uint32_t, samples + 1> segment{};
    std::size_t j = 1;
#if defined(__SSE2__)
    {
        // The same guesses four at a time, their steps divided out as they were folded (both
        // correctly rounded); the step past the last, 1.01, lies above every t as the padding does.
        const __m128 detail = _mm_set1_ps(static_cast<float>(kGestureDetail));
        const __m128 one = _mm_set1_ps(1.0f);
        alignas(16) std::uint32_t below[4];
        for (; j + 4 <= count; j += 4) {
            const __m128 at = _mm_loadu_ps(t + j);
            const __m128i guess = _mm_cvttps_epi32(_mm_mul_ps(at, detail));
            const __m128 step = _mm_cvtepi32_ps(guess);
            // A step at or below t is -1 in its lane.
            const __m128i low = _mm_castps_si128(_mm_cmple_ps(_mm_div_ps(step, detail), at));
            const __m128i high =
                _mm_castps_si128(_mm_cmple_ps(_mm_div_ps(_mm_add_ps(step, one), detail), at));
            _mm_store_si128(reinterpret_cast<__m128i*>(below),
                            _mm_sub_epi32(_mm_sub_epi32(guess, low), high));
            for (std::size_t l = 0; l < 4; ++l) segment[below[l]] = static_cast<std::uint32_t>(j + l);
        }
    }
#endif
    for (; j < count; ++j) {
        // Every step below the guess g = t[j] * 100 (rounded down) lies at or below t[j], none
        // past step g + 1 does, and steps g and g + 1 may: checked for every float in [0, 1].
        const auto guess =
            static_cast<std::size_t>(static_cast<int>(t[j] * static_cast<float>(kGestureDetail)));
        const std::size_t below =
            guess + (kPaddedSteps[guess] <= t[j] ? 1 : 0) + (kPaddedSteps[guess + 1] <= t[j] ? 1 : 0);
        // Plain stores, the later j winning: adding up per sample would chain every store to the
        // next load of the same slot.
        segment[below] = static_cast<std::uint32_t>(j);
    }
    // Sample k's segment is the largest j stored at or before slot k.
    std::uint32_t latest = 0;
    const auto segmentOf = [&](std::size_t k) {
        latest = std::max(latest, segment[k]);
        return latest;
    };

    std::size_t k = 0;
#if defined(INK_GESTURE_AVX2)
    if (UseWideVectors()) k = SampleSegmentsWide(points, t, segment.data(), latest, out);
#endif
#if defined(__SSE2__)
    // Lanes are gathered in registers: staging them through memory would stall every load. Each
    // lane loads its segment's two ends at once, t[i] and t[i + 1], points i and i + 1.
    const auto ends = [](const void* a, const void* b) {
        const __m128 low = _mm_loadl_pi(_mm_setzero_ps(), static_cast<const __m64*>(a));
        return _mm_loadh_pi(low, static_cast<const __m64*>(b));
    };
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    for (; k + 4 <= samples; k += 4) {
        const std::uint32_t i0 = segmentOf(k), i1 = segmentOf(k + 1), i2 = segmentOf(k + 2),
                            i3 = segmentOf(k + 3);
        const __m128 t01 = ends(t + i0, t + i1);
        const __m128 t23 = ends(t + i2, t + i3);
        const __m128 t0 = _mm_shuffle_ps(t01, t23, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 span = _mm_sub_ps(_mm_shuffle_ps(t01, t23, _MM_SHUFFLE(3, 1, 3, 1)), t0);
        const __m128 q = _mm_div_ps(_mm_sub_ps(_mm_loadu_ps(kSampleSteps.data() + k), t0), span);
        // std::clamp's order of tests: a NaN stays, as it does there.
        const __m128 clamped = _mm_min_ps(one, _mm_max_ps(zero, q));
        const __m128 f = _mm_andnot_ps(_mm_cmpeq_ps(span, zero), clamped);
        const __m128 p0 = _mm_loadu_ps(&points[i0].x);
        const __m128 p1 = _mm_loadu_ps(&points[i1].x);
        const __m128 p2 = _mm_loadu_ps(&points[i2].x);
        const __m128 p3 = _mm_loadu_ps(&points[i3].x);
        const __m128 a01 = _mm_movelh_ps(p0, p1);
        const __m128 a23 = _mm_movelh_ps(p2, p3);
        const __m128 d01 = _mm_sub_ps(_mm_movehl_ps(p1, p0), a01);
        const __m128 d23 = _mm_sub_ps(_mm_movehl_ps(p3, p2), a23);
        _mm_storeu_ps(&out[k].x, _mm_add_ps(a01, _mm_mul_ps(d01, _mm_unpacklo_ps(f, f))));
        _mm_storeu_ps(&out[k + 2].x, _mm_add_ps(a23, _mm_mul_ps(d23, _mm_unpackhi_ps(f, f))));
    }
#endif
    for (; k < samples; ++k) out[k] = Sample(points, t, segmentOf(k), kSampleSteps[k]);
}

// Resample into out (n + 1 points); count >= 1, n >= 0.
void ResampleInto(const glm::vec2* points, std::size_t count, int n, glm::vec2* out) {
    // t[i]: arc length up to point i as a share of the whole.
    Scratch<float> lengths(count);
    float* t = lengths.data();
    t[0] = 0.0f;
    SegmentLengths(points, count, t + 1);
    // The running sum stays in a register: reading it back from t would add a store's round
    // trip to every step of a chain that cannot be split (the sums keep their order).
    float run = 0.0f;
    std::size_t i = 1;
    for (; i + 4 <= count; i += 4) {
        for (std::size_t l = i; l < i + 4; ++l) {
            run += t[l];
            t[l] = run;
        }
    }
    for (; i < count; ++i) {
        run += t[i];
        t[i] = run;
    }
    const float total = t[count - 1];
    DivideAll(t, count, total);  // 0/0 on a stroke without length: every lookup falls back
    if (n == kGestureDetail && total > 0.0f && total <= std::numeric_limits<float>::max())
        ScanClimbingSegments(points, t, count, out);
    else
        ScanSegments(points, t, count, n, out);
}

}  // namespace

GestureData CloseLines(const GestureData& data) {
    GestureData out;
    out.lines.resize(data.lines.size());
    for (std::size_t j = 0; j < data.lines.size(); ++j) {
        const GestureLine& line = data.lines[j];
        GestureLine& copy = out.lines[j];
        copy.closedLine = line.closedLine;
        const bool closing = line.closedLine && !line.points.empty();
        copy.points.reserve(line.points.size() + (closing ? 1 : 0));
        copy.points.assign(line.points.begin(), line.points.end());
        if (closing) copy.points.push_back(Lerp(line.points.back(), line.points.front(), kClosingFactor));
    }
    return out;
}

GestureData ScaleToUnitSquare(const GestureData& data) {
    GestureData out = data;
    ScaleInPlace(out);
    return out;
}

std::vector<glm::vec2> Resample(std::span<const glm::vec2> points, int n) {
    std::vector<glm::vec2> out;
    if (points.empty() || n < 0) return out;
    out.resize(static_cast<std::size_t>(n) + 1);
    ResampleInto(points.data(), points.size(), n, out.data());
    return out;
}

GestureData Normalize(const GestureData& data, bool normalizeScale) {
    GestureData shaped = CloseLines(data);
    if (normalizeScale) ScaleInPlace(shaped);
    for (GestureLine& line : shaped.lines) line.points = Resample(line.points, kGestureDetail);
    return shaped;
}

bool CanNormalize(const GestureData& data) {
    if (data.lines.empty()) return false;
    for (const GestureLine& line : data.lines) {
        if (line.points.empty()) return false;
        Box box{line.points[0], line.points[0]};
        if (!Grow(box, line.points.data(), line.points.size())) return false;
    }
    return true;
}

std::optional<UnitSquare> MeasureDrawing(const GestureData& data) {
    if (data.lines.empty() || data.lines[0].points.empty()) return std::nullopt;
    Box box{data.lines[0].points[0], data.lines[0].points[0]};
    for (const GestureLine& line : data.lines) {
        if (line.points.empty() || !Grow(box, line.points.data(), line.points.size())) return std::nullopt;
        if (line.closedLine) {
            // The closing point is not checked: CanNormalize looks at the drawn points only.
            const glm::vec2 closing = Lerp(line.points.back(), line.points.front(), kClosingFactor);
            Grow(box, &closing, 1);
        }
    }
    return SquareAround(box);
}

void NormalizeLine(const GestureLine& line, const UnitSquare* square,
                   std::span<glm::vec2, kGestureSamples> out) {
    const std::size_t drawn = line.points.size();
    if (!square && !line.closedLine) {
        ResampleInto(line.points.data(), drawn, kGestureDetail, out.data());
        return;
    }
    const std::size_t count = drawn + (line.closedLine ? 1 : 0);
    Scratch<glm::vec2> shaped(count);
    glm::vec2* points = shaped.data();
    if (line.closedLine) points[drawn] = Lerp(line.points.back(), line.points.front(), kClosingFactor);
    if (square) {
        MapIntoSquare(line.points.data(), points, drawn, *square);
        if (line.closedLine) MapIntoSquare(points + drawn, points + drawn, 1, *square);
    } else {
        std::copy_n(line.points.data(), drawn, points);
    }
    ResampleInto(points, count, kGestureDetail, out.data());
}

#if defined(__SSE2__)
namespace {

// DirectionDegrees of four vectors, each operation as the scalar form does it.
__m128 DirectionDegrees4(__m128 x, __m128 y) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const __m128 sign = _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(0x80000000u)));
    const __m128 ax = _mm_andnot_ps(sign, x), ay = _mm_andnot_ps(sign, y);
    const __m128 most = _mm_max_ps(ax, ay), least = _mm_min_ps(ax, ay);
    const __m128 t = _mm_and_ps(_mm_cmpgt_ps(most, _mm_setzero_ps()), _mm_div_ps(least, most));
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 far = _mm_cmpgt_ps(t, _mm_set1_ps(0.41421356f));
    const __m128 reduced = _mm_div_ps(_mm_sub_ps(t, one), _mm_add_ps(t, one));
    const __m128 u = _mm_or_ps(_mm_and_ps(far, reduced), _mm_andnot_ps(far, t));
    const __m128 z = _mm_mul_ps(u, u);
    __m128 a = _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(8.05374449538e-2f), z), _mm_set1_ps(1.38776856032e-1f));
    a = _mm_add_ps(_mm_mul_ps(a, z), _mm_set1_ps(1.99777106478e-1f));
    a = _mm_sub_ps(_mm_mul_ps(a, z), _mm_set1_ps(3.33329491539e-1f));
    a = _mm_mul_ps(a, z);
    a = _mm_add_ps(_mm_mul_ps(a, u), u);
    a = _mm_add_ps(a, _mm_and_ps(far, _mm_set1_ps(kPi / 4.0f)));
    const __m128 steep = _mm_cmpgt_ps(ay, ax);
    a = _mm_or_ps(_mm_and_ps(steep, _mm_sub_ps(_mm_set1_ps(kPi / 2.0f), a)), _mm_andnot_ps(steep, a));
    const __m128 back = _mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(x), 31));
    a = _mm_or_ps(_mm_and_ps(back, _mm_sub_ps(_mm_set1_ps(kPi), a)), _mm_andnot_ps(back, a));
    a = _mm_or_ps(_mm_andnot_ps(sign, a), _mm_and_ps(sign, y));
    return _mm_mul_ps(a, _mm_set1_ps(180.0f / kPi));
}

// Into [0, 360) as WrapAllDegrees does it, when asked.
__m128 Wrapped4(__m128 d, bool wrap) {
    if (!wrap) return d;
    return _mm_add_ps(d, _mm_and_ps(_mm_cmplt_ps(d, _mm_setzero_ps()), _mm_set1_ps(360.0f)));
}

void DirectionsBetween4(const glm::vec2* to, const glm::vec2* from, float* out, bool wrap) {
    const __m128 d01 = _mm_sub_ps(_mm_loadu_ps(&to[0].x), _mm_loadu_ps(&from[0].x));
    const __m128 d23 = _mm_sub_ps(_mm_loadu_ps(&to[2].x), _mm_loadu_ps(&from[2].x));
    const __m128 x = _mm_shuffle_ps(d01, d23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 y = _mm_shuffle_ps(d01, d23, _MM_SHUFFLE(3, 1, 3, 1));
    _mm_storeu_ps(out, Wrapped4(DirectionDegrees4(x, y), wrap));
}

}  // namespace
#endif

#if defined(INK_GESTURE_AVX2)
namespace {

// DirectionDegrees4 eight at a time, for processors that have the wider registers: the same
// operations lane by lane, so the same bits.
[[gnu::target("avx2")]] __m256 DirectionDegrees8(__m256 x, __m256 y) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const __m256 sign = _mm256_castsi256_ps(_mm256_set1_epi32(static_cast<int>(0x80000000u)));
    const __m256 ax = _mm256_andnot_ps(sign, x), ay = _mm256_andnot_ps(sign, y);
    const __m256 most = _mm256_max_ps(ax, ay), least = _mm256_min_ps(ax, ay);
    const __m256 t =
        _mm256_and_ps(_mm256_cmp_ps(most, _mm256_setzero_ps(), _CMP_GT_OS), _mm256_div_ps(least, most));
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 far = _mm256_cmp_ps(t, _mm256_set1_ps(0.41421356f), _CMP_GT_OS);
    const __m256 reduced = _mm256_div_ps(_mm256_sub_ps(t, one), _mm256_add_ps(t, one));
    const __m256 u = _mm256_or_ps(_mm256_and_ps(far, reduced), _mm256_andnot_ps(far, t));
    const __m256 z = _mm256_mul_ps(u, u);
    __m256 a =
        _mm256_sub_ps(_mm256_mul_ps(_mm256_set1_ps(8.05374449538e-2f), z), _mm256_set1_ps(1.38776856032e-1f));
    a = _mm256_add_ps(_mm256_mul_ps(a, z), _mm256_set1_ps(1.99777106478e-1f));
    a = _mm256_sub_ps(_mm256_mul_ps(a, z), _mm256_set1_ps(3.33329491539e-1f));
    a = _mm256_mul_ps(a, z);
    a = _mm256_add_ps(_mm256_mul_ps(a, u), u);
    a = _mm256_add_ps(a, _mm256_and_ps(far, _mm256_set1_ps(kPi / 4.0f)));
    const __m256 steep = _mm256_cmp_ps(ay, ax, _CMP_GT_OS);
    a = _mm256_or_ps(_mm256_and_ps(steep, _mm256_sub_ps(_mm256_set1_ps(kPi / 2.0f), a)),
                     _mm256_andnot_ps(steep, a));
    const __m256 back = _mm256_castsi256_ps(_mm256_srai_epi32(_mm256_castps_si256(x), 31));
    a = _mm256_or_ps(_mm256_and_ps(back, _mm256_sub_ps(_mm256_set1_ps(kPi), a)), _mm256_andnot_ps(back, a));
    a = _mm256_or_ps(_mm256_andnot_ps(sign, a), _mm256_and_ps(sign, y));
    return _mm256_mul_ps(a, _mm256_set1_ps(180.0f / kPi));
}

// DirectionsBetween of eight points.
[[gnu::target("avx2")]] void DirectionsBetween8(const glm::vec2* to, const glm::vec2* from, float* out,
                                                bool wrap) {
    const __m256 d0 = _mm256_sub_ps(_mm256_loadu_ps(&to[0].x), _mm256_loadu_ps(&from[0].x));
    const __m256 d1 = _mm256_sub_ps(_mm256_loadu_ps(&to[4].x), _mm256_loadu_ps(&from[4].x));
    // Within each half: x (or y) of points 0, 1, 4, 5, then 2, 3, 6, 7; put back in order after.
    const __m256 x = _mm256_shuffle_ps(d0, d1, _MM_SHUFFLE(2, 0, 2, 0));
    const __m256 y = _mm256_shuffle_ps(d0, d1, _MM_SHUFFLE(3, 1, 3, 1));
    const __m256d mixed = _mm256_castps_pd(DirectionDegrees8(x, y));
    __m256 d = _mm256_castpd_ps(_mm256_permute4x64_pd(mixed, _MM_SHUFFLE(3, 1, 2, 0)));
    if (wrap)
        d = _mm256_add_ps(
            d, _mm256_and_ps(_mm256_cmp_ps(d, _mm256_setzero_ps(), _CMP_LT_OQ), _mm256_set1_ps(360.0f)));
    _mm256_storeu_ps(out, d);
}

// DirectionsBetween for count >= 8, eight at a time; the last group overlaps the one before
// it rather than going one by one (the overlap is worked out again, to the same bits).
[[gnu::target("avx2")]] void DirectionsBetweenWide(const glm::vec2* to, const glm::vec2* from, int count,
                                                   float* out, bool wrap) {
    int k = 0;
    for (; k + 8 <= count; k += 8) DirectionsBetween8(to + k, from + k, out + k, wrap);
    if (k < count) DirectionsBetween8(to + count - 8, from + count - 8, out + count - 8, wrap);
}

// DeltaAngles eight at a time; returns where it stopped: at the last whole group's end, or at
// a group that needs the full modulo.
[[gnu::target("avx2")]] int DeltaAnglesWide(const float* from, const float* to, int count, float* out) {
    int k = 0;
    const __m256 full = _mm256_set1_ps(360.0f);
    const __m256 noSign = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    for (; k + 8 <= count; k += 8) {
        __m256 r = _mm256_sub_ps(_mm256_loadu_ps(to + k), _mm256_loadu_ps(from + k));
        if (_mm256_movemask_ps(_mm256_cmp_ps(_mm256_and_ps(r, noSign), full, _CMP_LT_OQ)) != 0xFF) break;
        r = _mm256_blendv_ps(r, _mm256_add_ps(r, full), _mm256_cmp_ps(r, _mm256_setzero_ps(), _CMP_LT_OQ));
        r = _mm256_blendv_ps(r, _mm256_sub_ps(r, full), _mm256_cmp_ps(r, _mm256_set1_ps(180.0f), _CMP_GT_OQ));
        _mm256_storeu_ps(out + k, r);
    }
    return k;
}

std::atomic<bool> wideAllowed{true};

}  // namespace
#endif

bool UseWideVectors() {
#if defined(INK_GESTURE_AVX2)
    static const bool has = __builtin_cpu_supports("avx2");
    return has && wideAllowed.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

void AllowWideVectors(bool allowed) {
#if defined(INK_GESTURE_AVX2)
    wideAllowed.store(allowed, std::memory_order_relaxed);
#else
    (void)allowed;
#endif
}

namespace {

void DirectionsInto(const glm::vec2* to, const glm::vec2* from, int count, float* out, bool wrap) {
#if defined(INK_GESTURE_AVX2)
    if (count >= 8 && UseWideVectors()) {
        DirectionsBetweenWide(to, from, count, out, wrap);
        return;
    }
#endif
#if defined(__SSE2__)
    int k = 0;
    for (; k + 4 <= count; k += 4) DirectionsBetween4(to + k, from + k, out + k, wrap);
    if (k == count) return;
    if (count >= 4) {
        // The last group overlaps the one before it, worked out again to the same bits.
        DirectionsBetween4(to + count - 4, from + count - 4, out + count - 4, wrap);
        return;
    }
    // Fewer than four go through the vector path as well, padded.
    glm::vec2 toRest[4] = {};
    glm::vec2 fromRest[4] = {};
    float outRest[4];
    std::copy(to, to + count, toRest);
    std::copy(from, from + count, fromRest);
    DirectionsBetween4(toRest, fromRest, outRest, wrap);
    std::copy(outRest, outRest + count, out);
#else
    for (int k = 0; k < count; ++k) {
        const float d = DirectionDegrees(to[k] - from[k]);
        out[k] = wrap ? d + (d < 0.0f ? 360.0f : 0.0f) : d;
    }
#endif
}

}  // namespace

void DirectionsBetween(const glm::vec2* to, const glm::vec2* from, int count, float* out) {
    DirectionsInto(to, from, count, out, false);
}

void WrappedDirectionsBetween(const glm::vec2* to, const glm::vec2* from, int count, float* out) {
    DirectionsInto(to, from, count, out, true);
}

void WrapAllDegrees(const float* in, int count, float* out) {
    int k = 0;
#if defined(__SSE2__)
    const __m128 full = _mm_set1_ps(360.0f);
    for (; k + 4 <= count; k += 4) {
        const __m128 d = _mm_loadu_ps(in + k);
        _mm_storeu_ps(out + k, _mm_add_ps(d, _mm_and_ps(_mm_cmplt_ps(d, _mm_setzero_ps()), full)));
    }
#endif
    for (; k < count; ++k) out[k] = WrapDegrees(in[k]);
}

void DeltaAngles(const float* from, const float* to, int count, float* out) {
    int k = 0;
#if defined(INK_GESTURE_AVX2)
    if (count >= 8 && UseWideVectors()) k = DeltaAnglesWide(from, to, count, out);
#endif
#if defined(__SSE2__)
    const __m128 full = _mm_set1_ps(360.0f);
    const __m128 noSign = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    for (; k + 4 <= count; k += 4) {
        __m128 r = _mm_sub_ps(_mm_loadu_ps(to + k), _mm_loadu_ps(from + k));
        // DeltaAngle skips the modulo strictly inside (-360, 360); NaN fails the test too.
        if (_mm_movemask_ps(_mm_cmplt_ps(_mm_and_ps(r, noSign), full)) != 0xF) {
            for (int l = k; l < k + 4; ++l) out[l] = DeltaAngle(from[l], to[l]);
            continue;
        }
        const __m128 negative = _mm_cmplt_ps(r, _mm_setzero_ps());
        r = _mm_or_ps(_mm_and_ps(negative, _mm_add_ps(r, full)), _mm_andnot_ps(negative, r));
        const __m128 beyondHalf = _mm_cmpgt_ps(r, _mm_set1_ps(180.0f));
        r = _mm_or_ps(_mm_and_ps(beyondHalf, _mm_sub_ps(r, full)), _mm_andnot_ps(beyondHalf, r));
        _mm_storeu_ps(out + k, r);
    }
#endif
    for (; k < count; ++k) out[k] = DeltaAngle(from[k], to[k]);
}

void Directions(std::span<const glm::vec2> points, std::span<float> out) {
    const int count = static_cast<int>(points.size());
    for (int i = 0; i < count; ++i) {
        const glm::vec2 a = points[static_cast<std::size_t>(std::max(i - kGestureReach, 0))];
        const glm::vec2 b = points[static_cast<std::size_t>(std::min(i + kGestureReach, count - 1))];
        out[static_cast<std::size_t>(i)] = WrapDegrees(DirectionDegrees(b - a));
    }
}

void Curvatures(std::span<const glm::vec2> points, std::span<float> out) {
    const int count = static_cast<int>(points.size());
    std::fill(out.begin(), out.begin() + count, 0.0f);
    // Each turn compares the chord arriving at a point with the chord leaving it; the leaving
    // chord of point i is the arriving chord of point i + reach, so every chord is measured once.
    std::vector<float> chords;
    if (count > 2 * kGestureReach) {
        chords.resize(static_cast<std::size_t>(count - kGestureReach));
        DirectionsBetween(points.data() + kGestureReach, points.data(), count - kGestureReach, chords.data());
    }
    for (int i = kGestureReach; i < count - kGestureReach; ++i)
        out[static_cast<std::size_t>(i)] = DeltaAngle(chords[static_cast<std::size_t>(i - kGestureReach)],
                                                      chords[static_cast<std::size_t>(i)]);
}

}  // namespace ink
