/*
 * Turns control points into a smooth sampled curve and builds the directions needed to sweep a
 * shape along a path. SampleCurve drops repeated points, then evaluates CatmullRom segment by
 * segment while blending size and normal linearly. PolylineTangents supplies the unit tangents
 * that RotationMinimisingNormals expects, which carries one starting normal from point to point.
 * Degenerate input such as repeated points or parallel vectors gets a fallback direction instead
 * of a division by zero.
 */
#include "engine/spline/SplineMath.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kSameDistance = 1e-6f;

// Knot spacing of the centripetal parameterisation: the square root of the chord length.
float NextKnot(float t, const glm::vec3& a, const glm::vec3& b) {
    // A chord of 4 advances the knot by 2. The floor of 1e-6 still advances it by 0.001, which
    // keeps neighbouring knots apart so that Blend has a non-zero divisor.
    return t + std::sqrt(std::max(glm::distance(a, b), kSameDistance));
}

// Gives a at ta and b at tb, and extrapolates outside that range; ta and tb must differ. With ta
// 0, tb 2 and t 0.5 the weights are 0.75 and 0.25.
glm::vec3 Blend(const glm::vec3& a, const glm::vec3& b, float ta, float tb, float t) {
    return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
}

}  // namespace

bool IsFinite(float v) {
    return std::isfinite(v);
}
bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float t) {
    // Barry–Goldman pyramid on centripetal knots.
    const float t0 = 0.0f;
    const float t1 = NextKnot(t0, p0, p1);
    const float t2 = NextKnot(t1, p1, p2);
    const float t3 = NextKnot(t2, p2, p3);
    // Maps t onto the middle knot interval. Chords of 1, 4 and 1 give knots 0, 1, 3 and 4, so t =
    // 0.5 becomes u = 2. At t = 0 the blends reduce to p1, and at t = 1 to p2.
    const float u = t1 + (t2 - t1) * t;
    const glm::vec3 a1 = Blend(p0, p1, t0, t1, u);
    const glm::vec3 a2 = Blend(p1, p2, t1, t2, u);
    const glm::vec3 a3 = Blend(p2, p3, t2, t3, u);
    const glm::vec3 b1 = Blend(a1, a2, t0, t2, u);
    const glm::vec3 b2 = Blend(a2, a3, t1, t3, u);
    return Blend(b1, b2, t1, t2, u);
}

std::vector<SplineSample> SampleCurve(std::span<const glm::vec3> points, std::span<const float> sizes,
                                      std::span<const glm::vec3> normals, int samplesPerSegment) {
    const int steps = std::clamp(samplesPerSegment, 1, 64);
    std::vector<SplineSample> kept;
    kept.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Compares with the last kept point, so a run of tiny steps is kept again once it has
        // moved far enough. Equal points that are not neighbours both stay, which allows a curve
        // to return to its start.
        if (!kept.empty() && glm::distance(kept.back().position, points[i]) <= kSameDistance) continue;
        SplineSample s;
        s.position = points[i];
        // Indexed by the input position, not the kept one, so each size and normal stays with its
        // own point after skips. Missing entries keep the defaults of SplineSample.
        if (i < sizes.size()) s.size = sizes[i];
        if (i < normals.size()) s.normal = normals[i];
        kept.push_back(s);
    }
    if (kept.size() < 2) return kept;

    const std::size_t n = kept.size();
    std::vector<SplineSample> out;
    out.reserve((n - 1) * static_cast<std::size_t>(steps) + 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const glm::vec3& p1 = kept[i].position;
        const glm::vec3& p2 = kept[i + 1].position;
        // Mirrored neighbours at the ends keep the curve pointing along the first and last segments.
        const glm::vec3 p0 = i > 0 ? kept[i - 1].position : 2.0f * p1 - p2;
        // For a last segment from x = 0 to x = 1 the mirrored point lies at x = 2.
        const glm::vec3 p3 = i + 2 < n ? kept[i + 2].position : 2.0f * p2 - p1;
        for (int s = 0; s < steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            SplineSample sample;
            // The first step copies the control point, so the curve meets it without rounding
            // error. The segment's end is left to the next segment or to the final push, so joints
            // are not doubled.
            sample.position = s == 0 ? p1 : CatmullRom(p0, p1, p2, p3, t);
            sample.size = kept[i].size + (kept[i + 1].size - kept[i].size) * t;
            // The blend is not normalised: halfway from +z to +x its length is about 0.71, and
            // opposite normals cancel to zero.
            sample.normal = kept[i].normal + (kept[i + 1].normal - kept[i].normal) * t;
            out.push_back(sample);
        }
    }
    out.push_back(kept.back());
    return out;
}

std::vector<glm::vec3> SampleCurve(std::span<const glm::vec3> points, int samplesPerSegment) {
    const auto samples = SampleCurve(points, {}, {}, samplesPerSegment);
    std::vector<glm::vec3> out;
    out.reserve(samples.size());
    for (const auto& s : samples) out.push_back(s.position);
    return out;
}

glm::vec3 AnyPerpendicular(const glm::vec3& v) {
    const float len = glm::length(v);
    if (len < 1e-12f) return {1.0f, 0.0f, 0.0f};
    const glm::vec3 u = v / len;
    // Cross with the axis least aligned with v.
    const glm::vec3 a = std::abs(u.x) < 0.6f
                            ? glm::vec3(1, 0, 0)
                            : (std::abs(u.y) < 0.6f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1));
    // The chosen axis has a component below 0.6 along u, since two components of at least 0.6
    // leave the third at most 0.53. The cross product is therefore at least 0.8 long before
    // normalising.
    return glm::normalize(glm::cross(u, a));
}

std::vector<glm::vec3> PolylineTangents(std::span<const glm::vec3> path) {
    const std::size_t n = path.size();
    std::vector<glm::vec3> t(n, glm::vec3(1.0f, 0.0f, 0.0f));
    if (n < 2) return t;
    for (std::size_t i = 0; i < n; ++i) {
        // Clamping the indices makes the ends one-sided. For (0, 0), (1, 0), (1, 1) the middle
        // difference is (1, 1), halfway between both segments.
        const glm::vec3& a = path[i == 0 ? 0 : i - 1];
        const glm::vec3& b = path[i + 1 < n ? i + 1 : n - 1];
        glm::vec3 d = b - a;
        // A hairpin (the path doubles back onto itself) has no central difference.
        if (glm::length(d) < 1e-9f) d = i > 0 ? path[i] - path[i - 1] : path[1] - path[0];
        const float len = glm::length(d);
        // A step without length repeats the previous tangent, so the direction does not jump.
        t[i] = len > 1e-12f ? d / len : (i > 0 ? t[i - 1] : glm::vec3(1, 0, 0));
    }
    return t;
}

std::vector<glm::vec3> RotationMinimisingNormals(std::span<const glm::vec3> path,
                                                 std::span<const glm::vec3> tangents,
                                                 const glm::vec3& preferredNormal) {
    const std::size_t n = std::min(path.size(), tangents.size());
    std::vector<glm::vec3> r(n);
    if (n == 0) return r;
    // Removes the part along the tangent, which is exact only for unit tangents. Too short a
    // remainder means the preference is nearly parallel to the tangent and says nothing about the
    // side.
    glm::vec3 first = preferredNormal - tangents[0] * glm::dot(preferredNormal, tangents[0]);
    r[0] = glm::length(first) > 1e-4f ? glm::normalize(first) : AnyPerpendicular(tangents[0]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Reflect across the plane between the two points, then across the plane that brings the
        // reflected tangent onto the next tangent (Wang et al., double reflection).
        const glm::vec3 v1 = path[i + 1] - path[i];
        const float c1 = glm::dot(v1, v1);
        glm::vec3 rl = r[i], tl = tangents[i];
        // Repeated points define no reflection plane, so the normal and tangent pass through
        // unchanged.
        if (c1 > 1e-18f) {
            rl = r[i] - (2.0f / c1) * glm::dot(v1, r[i]) * v1;
            tl = tangents[i] - (2.0f / c1) * glm::dot(v1, tangents[i]) * v1;
        }
        const glm::vec3 v2 = tangents[i + 1] - tl;
        const float c2 = glm::dot(v2, v2);
        // Two reflections make a rotation. On a straight path along x the tangent flips to -x and
        // back to +x, and a normal of +y is untouched by both.
        glm::vec3 next = c2 > 1e-18f ? rl - (2.0f / c2) * glm::dot(v2, rl) * v2 : rl;
        // Keep it exactly perpendicular so rounding does not pile up along long paths.
        next -= tangents[i + 1] * glm::dot(next, tangents[i + 1]);
        const float len = glm::length(next);
        r[i + 1] = len > 1e-6f ? next / len : AnyPerpendicular(tangents[i + 1]);
    }
    return r;
}

}  // namespace eng
