#include "src/drawing/gesture/GestureGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// The sample positions k / n of the usual resolution, folded at compile time (correctly
// rounded, like the division at run time).
constexpr std::array<float, kGestureSamples> kSampleSteps = [] {
    std::array<float, kGestureSamples> steps{};
    for (int k = 0; k < kGestureSamples; ++k)
        steps[static_cast<std::size_t>(k)] = static_cast<float>(k) / static_cast<float>(kGestureDetail);
    return steps;
}();

// out[i] = |p[i + 1] - p[i]| for every segment.
void SegmentLengths(const glm::vec2* p, std::size_t count, float* out) {
    std::size_t i = 0;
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

// Each point p becomes (p - corner) / side, clamped into [0, 1] the way std::clamp does.
void MapIntoSquare(glm::vec2* points, std::size_t count, glm::vec2 corner, float side) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128 origin = _mm_setr_ps(corner.x, corner.y, corner.x, corner.y);
    const __m128 divisor = _mm_set1_ps(side);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    for (; i + 2 <= count; i += 2) {
        float* f = &points[i].x;
        const __m128 v = _mm_div_ps(_mm_sub_ps(_mm_loadu_ps(f), origin), divisor);
        const __m128 below = _mm_cmplt_ps(v, zero);
        const __m128 above = _mm_cmplt_ps(one, v);
        const __m128 upper = _mm_or_ps(_mm_and_ps(above, one), _mm_andnot_ps(above, v));
        _mm_storeu_ps(f, _mm_andnot_ps(below, upper));
    }
#endif
    for (; i < count; ++i) {
        glm::vec2& p = points[i];
        p = glm::vec2(std::clamp((p.x - corner.x) / side, 0.0f, 1.0f),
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

    glm::vec2 lo = *seed;
    glm::vec2 hi = *seed;
    for (const GestureLine& line : data.lines) {
        for (glm::vec2 p : line.points) {
            lo = glm::vec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
            hi = glm::vec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
        }
    }
    const glm::vec2 size = hi - lo;
    const float side = std::max(size.x, size.y);
    const glm::vec2 centre = lo + size * 0.5f;
    const glm::vec2 corner = centre - glm::vec2(side * 0.5f);
    for (GestureLine& line : data.lines) {
        if (side == 0.0f)
            std::fill(line.points.begin(), line.points.end(), glm::vec2(0.0f));
        else
            MapIntoSquare(line.points.data(), line.points.size(), corner, side);
    }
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

namespace {

glm::vec2 Sample(std::span<const glm::vec2> points, const std::vector<float>& t, std::size_t i, float x) {
    const float span = t[i + 1] - t[i];
    const float f = span == 0.0f ? 0.0f : std::clamp((x - t[i]) / span, 0.0f, 1.0f);
    return Lerp(points[i], points[i + 1], f);
}

// The rule: sample x lies on the first segment i with t[i] <= x <= t[i + 1]; with no such
// segment it is the first point for x <= 0.5 and the last one otherwise. The segment never moves
// backwards as x grows, so the scan resumes where the previous sample was found.
void ScanSegments(std::span<const glm::vec2> points, const std::vector<float>& t, int n, glm::vec2* out) {
    std::size_t from = 0;
    for (int k = 0; k <= n; ++k) {
        float x = 0.0f;
        if (n == kGestureDetail)
            x = kSampleSteps[static_cast<std::size_t>(k)];
        else if (n > 0)
            x = static_cast<float>(k) / static_cast<float>(n);
        glm::vec2 sample = x <= 0.5f ? points.front() : points.back();
        for (std::size_t i = from; i + 1 < t.size(); ++i) {
            if (t[i] <= x && x <= t[i + 1]) {
                sample = Sample(points, t, i, x);
                from = i;
                break;
            }
        }
        out[k] = sample;
    }
}

}  // namespace

std::vector<glm::vec2> Resample(std::span<const glm::vec2> points, int n) {
    std::vector<glm::vec2> out;
    if (points.empty() || n < 0) return out;
    const std::size_t count = points.size();

    // t[i]: arc length up to point i as a share of the whole.
    std::vector<float> t(count);
    t[0] = 0.0f;
    SegmentLengths(points.data(), count, t.data() + 1);
    for (std::size_t i = 1; i < count; ++i) t[i] += t[i - 1];
    DivideAll(t.data(), count, t[count - 1]);  // 0/0 on a stroke without length: every lookup falls back

    out.resize(static_cast<std::size_t>(n) + 1);
    ScanSegments(points, t, n, out.data());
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
        for (glm::vec2 p : line.points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
    return true;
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

}  // namespace
#endif

void DirectionsBetween(const glm::vec2* to, const glm::vec2* from, int count, float* out) {
    int k = 0;
#if defined(__SSE2__)
    for (; k + 4 <= count; k += 4) {
        const __m128 d01 = _mm_sub_ps(_mm_loadu_ps(&to[k].x), _mm_loadu_ps(&from[k].x));
        const __m128 d23 = _mm_sub_ps(_mm_loadu_ps(&to[k + 2].x), _mm_loadu_ps(&from[k + 2].x));
        const __m128 x = _mm_shuffle_ps(d01, d23, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 y = _mm_shuffle_ps(d01, d23, _MM_SHUFFLE(3, 1, 3, 1));
        _mm_storeu_ps(out + k, DirectionDegrees4(x, y));
    }
#endif
    for (; k < count; ++k) out[k] = DirectionDegrees(to[k] - from[k]);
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
