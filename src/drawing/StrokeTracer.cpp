/*
 * Builds the pointer positions in stages: the template's lines are joined into one polyline, its
 * bounding box gives a scale and a centre on the panel, and points taken at equal shares of its
 * length get sway and shake added. RandomStyle picks the numbers that steer this, but Trace takes
 * any style. Trace also draws two random numbers per point itself, so equal arguments need not
 * give equal traces.
 */
#include "src/drawing/StrokeTracer.h"

#include <algorithm>
#include <cmath>

#include "src/core/SelfPlayTap.h"

namespace ink {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// The point at share t of the polyline's length.
glm::vec2 At(const std::vector<glm::vec2>& path, const std::vector<float>& along, float t) {
    const float target = t * along.back();
    const auto it = std::lower_bound(along.begin(), along.end(), target);
    // Index 0 is raised to 1 so that i - 1 exists, which needs a path of at least two points. With
    // along {0, 3, 7} and t = 0.5 the target is 3.5, so i = 2 and f = 0.125.
    const std::size_t i = static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(it - along.begin(), 1, static_cast<std::ptrdiff_t>(along.size()) - 1));
    const float span = along[i] - along[i - 1];
    const float f = span > 0.0f ? (target - along[i - 1]) / span : 0.0f;
    return glm::mix(path[i - 1], path[i], std::clamp(f, 0.0f, 1.0f));
}

}  // namespace

TraceStyle StrokeTracer::RandomStyle() {
    TraceStyle s;
    s.points = SelfPlayTap::Range(55, 86);
    s.size = SelfPlayTap::Range(0.55f, 0.85f);
    s.shift.x = SelfPlayTap::Range(-0.8f, 0.8f);
    s.shift.y = SelfPlayTap::Range(-0.8f, 0.8f);
    const float shakiness = SelfPlayTap::Value();
    // One shakiness value drives wobble and jitter together. Squaring keeps middling hands fairly
    // steady: 0.5 gives 0.0275, where a straight line would give 0.05.
    s.wobble = 0.005f + 0.09f * shakiness * shakiness;
    s.wobbleTurns = SelfPlayTap::Range(1.0f, 3.0f);
    s.wobblePhase = SelfPlayTap::Range(0.0f, kTwoPi);
    s.jitter = 0.002f + 0.012f * shakiness;
    return s;
}

std::vector<glm::vec2> StrokeTracer::Trace(const GesturePattern& pattern, const DrawPanel& panel,
                                           const TraceStyle& style) {
    std::vector<glm::vec2> out;
    if (!panel.valid() || style.points < 1) return out;
    // The lines one after another, in template units.
    std::vector<glm::vec2> path;
    for (const auto& line : pattern.gesture.lines) {
        // The gap between two lines becomes a segment of the path too, so the trace crosses it and
        // spends points on it.
        path.insert(path.end(), line.points.begin(), line.points.end());
        if (line.closedLine && line.points.size() > 2) path.push_back(line.points.front());
    }
    if (path.empty()) return out;
    glm::vec2 lo = path.front(), hi = path.front();
    for (const auto& p : path) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // The floor keeps the scale finite when all points coincide.
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f});
    const float size = style.size * std::min(panel.size.x, panel.size.y);
    const float scale = size / extent;
    // Free space on either side, never negative. A square template at size 0.7 on a 400 by 300
    // panel is 210 wide, leaving 95 and 45.
    const glm::vec2 room = glm::max(panel.size - (hi - lo) * scale, glm::vec2(0.0f)) * 0.5f;
    const glm::vec2 centre = panel.offset + panel.size * 0.5f + room * glm::clamp(style.shift, -1.0f, 1.0f);
    const glm::vec2 middle = 0.5f * (lo + hi);

    std::vector<float> along(path.size(), 0.0f);
    for (std::size_t i = 1; i < path.size(); ++i)
        along[i] = along[i - 1] + glm::distance(path[i - 1], path[i]);

    out.reserve(static_cast<std::size_t>(style.points));
    for (int k = 0; k < style.points; ++k) {
        const float t =
            style.points > 1 ? static_cast<float>(k) / static_cast<float>(style.points - 1) : 0.0f;
        // A path without length may hold a single point, which At cannot handle.
        const glm::vec2 p = along.back() > 0.0f ? At(path, along, t) : path.front();
        const float a = kTwoPi * style.wobbleTurns * t + style.wobblePhase;
        const glm::vec2 sway = style.wobble * size * glm::vec2(std::sin(a), std::cos(1.3f * a));
        // Two statements fix the order of the draws; as arguments of one call their order would be
        // unspecified.
        const float shakeX = SelfPlayTap::Range(-1.0f, 1.0f);
        const float shakeY = SelfPlayTap::Range(-1.0f, 1.0f);
        const glm::vec2 shake = style.jitter * size * glm::vec2(shakeX, shakeY);
        // Clamping comes after sway and shake, since either can push a point off the panel.
        const glm::vec2 onCanvas = panel.Clamp(centre + (p - middle) * scale + sway + shake);
        out.push_back(panel.canvasOrigin + onCanvas * panel.pixelsPerUnit);
    }
    return out;
}

}  // namespace ink
