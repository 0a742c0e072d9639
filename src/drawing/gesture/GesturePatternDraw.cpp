/*
 * Turns a template's lines into segments fitted to a rectangle. FitInto measures one box around
 * the points of all lines and returns a Fit, a uniform scale about the box's centre; BuildSegments
 * passes each point through it, so lines keep their places relative to each other.
 */
#include "src/drawing/gesture/GesturePatternDraw.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ink {
namespace {

struct Fit {
    glm::vec2 sourceCentre{0.0f};
    glm::vec2 targetCentre{0.0f};
    float scale = 0.0f;

    glm::vec2 operator()(glm::vec2 p) const { return targetCentre + (p - sourceCentre) * scale; }
};

Fit FitInto(const GestureData& data, glm::vec2 rectMin, glm::vec2 rectSize) {
    Fit fit;
    fit.targetCentre = rectMin + rectSize * 0.5f;
    // Both are set from the first point, so no invented starting corner widens the box.
    std::optional<glm::vec2> lo, hi;
    for (const GestureLine& line : data.lines) {
        for (glm::vec2 p : line.points) {
            lo = lo ? glm::vec2(std::min(lo->x, p.x), std::min(lo->y, p.y)) : p;
            hi = hi ? glm::vec2(std::max(hi->x, p.x), std::max(hi->y, p.y)) : p;
        }
    }
    if (!lo) return fit;
    const glm::vec2 size = *hi - *lo;
    fit.sourceCentre = *lo + size * 0.5f;
    // A degenerate side (a straight stick) must not blow the scale up.
    const float sx = size.x > 0.0f ? rectSize.x / size.x : INFINITY;
    const float sy = size.y > 0.0f ? rectSize.y / size.y : INFINITY;
    // A 2 by 4 box in a 100 by 100 rectangle gives 50 and 25; the smaller keeps both sides inside.
    const float scale = std::min(sx, sy);
    // With both sides flat the scale is infinite, and infinity times a zero offset would be NaN; 0
    // puts the point at the centre.
    fit.scale = std::isfinite(scale) ? scale : 0.0f;
    return fit;
}

}  // namespace

std::vector<GesturePatternDraw::Segment> GesturePatternDraw::BuildSegments(glm::vec2 rectMin,
                                                                           glm::vec2 rectSize) const {
    std::vector<Segment> segments;
    if (!pattern) return segments;
    const Fit fit = FitInto(pattern->gesture, rectMin, rectSize);
    for (const GestureLine& line : pattern->gesture.lines) {
        const std::size_t count = line.points.size();
        for (std::size_t i = 1; i < count; ++i)
            segments.push_back({fit(line.points[i - 1]), fit(line.points[i])});
        if (line.closedLine && count > 1)
            segments.push_back({fit(line.points.back()), fit(line.points.front())});
        // The X is added after fitting, so endingSize is in the rectangle's units: 5 gives a mark
        // 10 wide.
        if (endingSize > 0.0f && count > 0) {
            const glm::vec2 end = fit(line.points.back());
            segments.push_back(
                {end + glm::vec2(-1.0f, -1.0f) * endingSize, end + glm::vec2(1.0f, 1.0f) * endingSize});
            segments.push_back(
                {end + glm::vec2(-1.0f, 1.0f) * endingSize, end + glm::vec2(1.0f, -1.0f) * endingSize});
        }
    }
    return segments;
}

}  // namespace ink
