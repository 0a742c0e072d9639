#pragma once
// Normalisation of drawings and the angle helpers shared by the matcher.
#include <cmath>
#include <glm/vec2.hpp>
#include <numbers>
#include <span>
#include <vector>

#include "src/drawing/gesture/GestureData.h"

namespace ink {

// Every line is resampled to kGestureDetail + 1 points.
inline constexpr int kGestureDetail = 100;
inline constexpr int kGestureSamples = kGestureDetail + 1;
// Directions and curvature look this many samples to each side.
inline constexpr int kGestureReach = 10;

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

// atan2 of v in degrees, in [-180, 180].
inline float DirectionDegrees(glm::vec2 v) {
    return std::atan2(v.y, v.x) * (180.0f / std::numbers::pi_v<float>);
}

// A direction moved into [0, 360).
inline float WrapDegrees(float degrees) {
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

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

// One direction per point, in [0, 360): from the point kGestureReach back to the one
// kGestureReach ahead, both clamped to the ends.
void Directions(std::span<const glm::vec2> points, std::span<float> out);

// One turning angle per point; the first and last kGestureReach values are 0.
void Curvatures(std::span<const glm::vec2> points, std::span<float> out);

}  // namespace ink
