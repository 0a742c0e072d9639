/*
 * Thins a polyline by splitting it at the point farthest from the chord until every skipped point
 * is within tolerance. SimplifyLineIndices marks the points to keep, and SimplifyLine turns those
 * indices back into points.
 */
#include "engine/render/LineSimplify.h"

#include <algorithm>
#include <utility>

namespace eng {

float DistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A chord with no length, as in a closed stroke, has no direction to project on, and dividing
    // by len2 would fail.
    if (len2 < 1e-20f) return glm::distance(p, a);
    // Clamping t measures to the nearer end when p projects beyond the segment.
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return glm::distance(p, a + t * ab);
}

std::vector<std::size_t> SimplifyLineIndices(const std::vector<glm::vec3>& points, float tolerance) {
    const std::size_t n = points.size();
    std::vector<std::size_t> kept;
    if (n <= 2) {
        for (std::size_t i = 0; i < n; ++i) kept.push_back(i);
        return kept;
    }
    // Even at tolerance 0, points exactly on the chord are dropped, because the test below is
    // strict.
    tolerance = std::max(0.0f, tolerance);
    std::vector<char> keep(n, 0);
    keep[0] = keep[n - 1] = 1;
    // An explicit stack: a long stroke must not exhaust the call stack.
    std::vector<std::pair<std::size_t, std::size_t>> stack{{0, n - 1}};
    while (!stack.empty()) {
        const auto [first, last] = stack.back();
        stack.pop_back();
        if (last <= first + 1) continue;
        float farthest = -1.0f;
        std::size_t index = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const float d = DistanceToSegment(points[i], points[first], points[last]);
            if (d > farthest) {
                farthest = d;
                index = i;
            }
        }
        // For (0,0), (1,0.1), (2,0) and tolerance 0.5, the middle point is 0.1 away and is
        // dropped. A split point lies strictly between first and last, so both halves are shorter
        // and the loop ends.
        if (farthest > tolerance) {
            keep[index] = 1;
            stack.push_back({first, index});
            stack.push_back({index, last});
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i]) kept.push_back(i);
    return kept;
}

std::vector<glm::vec3> SimplifyLine(const std::vector<glm::vec3>& points, float tolerance) {
    std::vector<glm::vec3> out;
    for (auto i : SimplifyLineIndices(points, tolerance)) out.push_back(points[i]);
    return out;
}

}  // namespace eng
