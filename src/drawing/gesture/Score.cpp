#include "src/drawing/gesture/Score.h"

#include <limits>

namespace ink {
namespace {

constexpr float kDistanceAtZero = 50.0f;

// NaN reads as 0 so a broken measure can never look like a good one.
float Clamp01(float v) {
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

}  // namespace

float Score::score() const {
    return (4.0f * Clamp01(1.0f - positionDistance / kDistanceAtZero) +
            Clamp01(1.0f - curvatureDistance / kDistanceAtZero) +
            Clamp01(1.0f - angleDistance / kDistanceAtZero)) /
           6.0f;
}

Score Score::MaxDistance() {
    Score s;
    s.InitMax();
    return s;
}

void Score::InitMax() {
    positionDistance = std::numeric_limits<float>::max();
    curvatureDistance = std::numeric_limits<float>::max();
    angleDistance = std::numeric_limits<float>::max();
}

}  // namespace ink
