#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <span>

#include "src/drawing/gesture/GestureGeometry.h"
#include "src/drawing/gesture/Score.h"

namespace ink {

// Borrowed view of kGestureSamples points with their directions and curvatures.
struct LineView {
    const glm::vec2* points;
    const float* directions;
    const float* curvatures;
};

// A resampled line with its directions and curvatures measured once.
class LineFeatures {
public:
    // points must hold kGestureSamples points (a resampled line).
    explicit LineFeatures(std::span<const glm::vec2> points);
    // The line normalised as NormalizeLine does it, then measured; the same values as the
    // constructor above given the line's Normalize points.
    LineFeatures(const GestureLine& line, const UnitSquare* square);

    LineView View() const { return {points_.data(), directions_.data(), curvatures_.data()}; }

private:
    void Measure();

    std::array<glm::vec2, kGestureSamples> points_;
    std::array<float, kGestureSamples> directions_;
    std::array<float, kGestureSamples> curvatures_;
};

// Point-by-point distance of drawing a from template b over kGestureSamples points. The three
// measures are sums, not means: identical lines give 0 on all three.
Score LinearScore(const LineView& a, const LineView& b);
// LinearScore(a, b0) and LinearScore(a, b1) in one pass; the same results, sooner.
std::array<Score, 2> LinearScores(const LineView& a, const LineView& b0, const LineView& b1);

}  // namespace ink
