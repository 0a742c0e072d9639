#pragma once
// The maths behind splines and tubes, as free functions on plain point lists.
//
// The curve is a centripetal Catmull–Rom spline: it passes through every point, never overshoots
// into loops or cusps at sharp corners, and needs no tangents. The ends are extended by mirroring
// the neighbouring point so the curve starts and stops at the first and last points.
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace eng {

struct SplineSample {
    glm::vec3 position{0.0f};
    float size = 1.0f;                   // interpolated point size
    glm::vec3 normal{0.0f, 0.0f, 1.0f};  // interpolated preferred up
};

bool IsFinite(const glm::vec3& v);
bool IsFinite(float v);

// One point of the segment from p1 to p2, with p0 and p3 its neighbours; t in [0, 1].
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float t);

// The curve through the points, samplesPerSegment steps per segment (1 to 64), ending exactly on
// the last point. Points closer than 1e-6 to the previous one are skipped; with fewer than two
// distinct points the result is the single point (or nothing for no points).
std::vector<glm::vec3> SampleCurve(std::span<const glm::vec3> points, int samplesPerSegment);

// The same, carrying a size and a normal per point (sizes and normals must match points in length).
std::vector<SplineSample> SampleCurve(std::span<const glm::vec3> points, std::span<const float> sizes,
                                      std::span<const glm::vec3> normals, int samplesPerSegment);

// Unit tangents of a polyline: central differences, one-sided at the ends. The polyline must have
// no repeated neighbours.
std::vector<glm::vec3> PolylineTangents(std::span<const glm::vec3> path);

// Rotation-minimising frames along a polyline (double reflection): the first normal is the given
// preference made perpendicular to the first tangent (any perpendicular when they are parallel),
// and each next normal is the previous one turned as little as possible. One normal per point.
std::vector<glm::vec3> RotationMinimisingNormals(std::span<const glm::vec3> path,
                                                 std::span<const glm::vec3> tangents,
                                                 const glm::vec3& preferredNormal);

// A unit vector perpendicular to v (v need not be unit; a zero v gives +z's perpendicular, +x).
glm::vec3 AnyPerpendicular(const glm::vec3& v);

}  // namespace eng
