#pragma once
// Normalisation of drawings and the angle helpers shared by the matcher.
#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "src/drawing/gesture/GestureData.h"

namespace ink {

// Every line is resampled to kGestureDetail + 1 points.
inline constexpr int kGestureDetail = 100;
inline constexpr int kGestureSamples = kGestureDetail + 1;
// Directions and curvature look this many samples to each side.
inline constexpr int kGestureReach = 10;

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__) && defined(__GNUC__)
#define INK_GESTURE_AVX2 1
#endif

// Whether the matcher uses 256-bit registers: where the processor has them, unless switched
// off. Every width gives the same bits; tests switch the wide forms off to compare.
bool UseWideVectors();
void AllowWideVectors(bool allowed);

// A closed line gets one more point, 99 % of the way from its last point back to its first.
GestureData CloseLines(const GestureData& data);

// Fits the drawing into the unit square, keeping its aspect: the longer side spans [0, 1].
// Needs at least one point.
GestureData ScaleToUnitSquare(const GestureData& data);

// n + 1 points spaced evenly by arc length. Needs at least one point.
std::vector<glm::vec2> Resample(std::span<const glm::vec2> points, int n);

// close, then scale when asked, then resample every line to kGestureSamples points.
GestureData Normalize(const GestureData& data, bool normalizeScale);

// True when every line has a point and every coordinate is finite.
bool CanNormalize(const GestureData& data);

// Where ScaleToUnitSquare puts a drawing: p goes to clamp((p - corner) / side, 0, 1) on each axis,
// or to the origin when side is 0.
struct UnitSquare {
    glm::vec2 corner{0.0f};
    float side = 0.0f;
};

// CanNormalize and the unit square of the closed drawing in one pass over its points; nothing
// when the drawing cannot be normalised.
std::optional<UnitSquare> MeasureDrawing(const GestureData& data);

// One line of Normalize(data, square != nullptr), written straight into `out` without copying
// the drawing: closed when it is a loop, mapped into *square when given (the drawing's square,
// from MeasureDrawing), then resampled. The same bits as Normalize. The line needs a point.
void NormalizeLine(const GestureLine& line, const UnitSquare* square,
                   std::span<glm::vec2, kGestureSamples> out);

// atan2 of v in degrees, in [-180, 180], within 5e-5 degrees of the library's (a polynomial, so
// that four can be done at once; see DirectionsBetween). Exact on the axes and the diagonals, and
// signed zeros come out as atan2's do.
inline float DirectionDegrees(glm::vec2 v) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const float ax = std::fabs(v.x), ay = std::fabs(v.y);
    const float most = std::max(ax, ay), least = std::min(ax, ay);
    const float t = most > 0.0f ? least / most : 0.0f;
    // Above tan(pi / 8) the angle is pi / 4 plus that of (t - 1) / (t + 1), which is small.
    const bool far = t > 0.41421356f;
    const float u = far ? (t - 1.0f) / (t + 1.0f) : t;
    const float z = u * u;
    float a =
        (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z;
    a = a * u + u;
    a = a + (far ? kPi / 4.0f : 0.0f);
    if (ay > ax) a = kPi / 2.0f - a;
    if (std::signbit(v.x)) a = kPi - a;
    return std::copysign(a, v.y) * (180.0f / kPi);
}

// out[k] = DirectionDegrees(to[k] - from[k]) for k < count, the same bits, four or eight at a
// time. out must not overlap the points.
void DirectionsBetween(const glm::vec2* to, const glm::vec2* from, int count, float* out);
// The same directions moved into [0, 360) as WrapAllDegrees does it.
void WrappedDirectionsBetween(const glm::vec2* to, const glm::vec2* from, int count, float* out);

// A direction moved into [0, 360).
inline float WrapDegrees(float degrees) {
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}
// out[k] = WrapDegrees(in[k]) for k < count, the same bits, four at a time. out may be in.
void WrapAllDegrees(const float* in, int count, float* out);

// Signed shortest turn from `from` to `to` in degrees, in (-180, 180]. Inline: the matcher's
// inner loops call it for every sample.
inline float DeltaAngle(float from, float to) {
    float r = to - from;
    // fmod leaves anything inside (-360, 360) untouched, so skip the library call there.
    if (!(r > -360.0f && r < 360.0f)) r = std::fmod(r, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r > 180.0f) r -= 360.0f;
    return r;
}

// out[k] = DeltaAngle(from[k], to[k]) for k < count, the same bits, four at a time.
void DeltaAngles(const float* from, const float* to, int count, float* out);

// One direction per point, in [0, 360): from the point kGestureReach back to the one
// kGestureReach ahead, both clamped to the ends.
void Directions(std::span<const glm::vec2> points, std::span<float> out);

// One turning angle per point; the first and last kGestureReach values are 0.
void Curvatures(std::span<const glm::vec2> points, std::span<float> out);

}  // namespace ink
