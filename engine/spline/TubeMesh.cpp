/*
 * Turns a sampled curve into triangles. SweepTube sanitises the settings and filters the samples,
 * falls back to StubPath when fewer than two distinct points remain, then gets a tangent and a
 * normal per point and lets AddRing and AddCap append vertices. The wall indices rely on the rings
 * being the first vertices in the mesh, each with sides + 1 of them, so caps must come after.
 * BuildSplineTube puts curve sampling in front of the same path.
 */
#include "engine/spline/TubeMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace eng {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kDefaultRadius = 0.1f;

struct Ring {
    glm::vec3 centre;
    glm::vec3 tangent;
    glm::vec3 normal;
    float radius;
};

// The stub that stands in for a curve without length.
std::vector<SplineSample> StubPath(std::span<const SplineSample> samples, float radius) {
    SplineSample centre = samples.empty() ? SplineSample{} : samples.front();
    const float size = IsFinite(centre.size) && centre.size > 0.0f ? centre.size : 1.0f;
    // Normalising a zero or non-finite normal would give NaN, so +Z replaces it.
    const glm::vec3 up = IsFinite(centre.normal) && glm::length(centre.normal) > 1e-6f
                             ? glm::normalize(centre.normal)
                             : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 axis = AnyPerpendicular(up);
    SplineSample a = centre, b = centre;
    a.size = b.size = size;
    a.normal = b.normal = up;
    // Both ends move radius × size from the centre: radius 0.1 and size 2 give a stub 0.4 long and
    // 0.4 thick.
    a.position = centre.position - axis * (radius * size);
    b.position = centre.position + axis * (radius * size);
    return {a, b};
}

void AddRing(Mesh& m, const Ring& ring, int sides, float v) {
    const glm::vec3 side = glm::cross(ring.normal, ring.tangent);
    // Runs to j == sides, so the last vertex sits on the first but has u = 1; with a shared vertex
    // the last face would run the texture backwards to 0.
    for (int j = 0; j <= sides; ++j) {
        const float a = kTwoPi * static_cast<float>(j) / static_cast<float>(sides);
        const glm::vec3 dir = std::cos(a) * ring.normal + std::sin(a) * side;
        m.positions.push_back(ring.centre + ring.radius * dir);
        m.normals.push_back(dir);
        m.uvs.push_back({static_cast<float>(j) / static_cast<float>(sides), v});
    }
}

void AddCap(Mesh& m, const Ring& ring, int sides, bool atEnd) {
    const glm::vec3 facing = atEnd ? ring.tangent : -ring.tangent;
    const glm::vec3 side = glm::cross(ring.normal, ring.tangent);
    // Index of the fan's centre, taken before the push; rim corner j is then centre + 1 + j.
    const auto centre = static_cast<std::uint32_t>(m.positions.size());
    m.positions.push_back(ring.centre);
    m.normals.push_back(facing);
    m.uvs.push_back({0.5f, 0.5f});
    for (int j = 0; j < sides; ++j) {
        const float a = kTwoPi * static_cast<float>(j) / static_cast<float>(sides);
        const glm::vec3 dir = std::cos(a) * ring.normal + std::sin(a) * side;
        m.positions.push_back(ring.centre + ring.radius * dir);
        m.normals.push_back(facing);
        m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int j = 0; j < sides; ++j) {
        const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(j);
        // The modulo closes the fan: with 8 sides the last triangle joins corners 7 and 0.
        const std::uint32_t b = centre + 1 + static_cast<std::uint32_t>((j + 1) % sides);
        // The corners turn clockwise seen from +tangent.
        if (atEnd)
            m.indices.insert(m.indices.end(), {centre, b, a});
        else
            m.indices.insert(m.indices.end(), {centre, a, b});
    }
}

}  // namespace

TubeSettings TubeSettings::Sanitised() const {
    TubeSettings s = *this;
    if (!(std::isfinite(s.radius) && s.radius > 0.0f)) s.radius = kDefaultRadius;
    s.sides = std::clamp(s.sides, kMinSides, kMaxSides);
    return s;
}

bool TubeSettings::IsSane() const {
    const TubeSettings s = Sanitised();
    // A NaN radius differs from the default that replaces it, so it too counts as not sane.
    return s.radius == radius && s.sides == sides;
}

void SweepTube(std::span<const SplineSample> input, const TubeSettings& raw, Mesh& m) {
    const TubeSettings settings = raw.Sanitised();
    m.positions.clear();
    m.normals.clear();
    m.uvs.clear();
    m.indices.clear();

    bool finite = true;
    for (const auto& s : input) finite = finite && IsFinite(s.position);
    if (!finite) Log::Error("Tube: a curve point is not a finite number; building a stub at the origin");

    // Drop repeated samples; they have no direction.
    std::vector<SplineSample> samples;
    if (finite) {
        samples.reserve(input.size());
        // Each sample is compared with the last one kept, not the one before it, so a run of tiny
        // steps still yields a sample once it has moved more than 1e-6 away.
        for (const auto& s : input)
            if (samples.empty() || glm::distance(samples.back().position, s.position) > 1e-6f)
                samples.push_back(s);
    }
    if (samples.size() < 2) samples = StubPath(samples, settings.radius);

    std::vector<glm::vec3> path(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) path[i] = samples[i].position;
    const std::vector<glm::vec3> tangents = PolylineTangents(path);
    const glm::vec3 preferred =
        IsFinite(samples.front().normal) ? samples.front().normal : glm::vec3(0, 0, 1);
    const std::vector<glm::vec3> normals = RotationMinimisingNormals(path, tangents, preferred);

    const std::size_t n = path.size();
    const int sides = settings.sides;
    const auto row = static_cast<std::uint32_t>(sides + 1);
    const std::size_t ringVertices = n * row;
    const std::size_t capVertices = settings.caps ? 2 * static_cast<std::size_t>(sides + 1) : 0;
    m.positions.reserve(ringVertices + capVertices);
    m.normals.reserve(ringVertices + capVertices);
    m.uvs.reserve(ringVertices + capVertices);
    // A wall quad takes 6 indices, and the two fans together take 6 per side. For 10 rings and 8
    // sides with caps: 9 × 8 × 6 + 48 = 480.
    m.indices.reserve((n - 1) * static_cast<std::size_t>(sides) * 6 + (settings.caps ? 6 * sides : 0));

    float length = 0.0f;
    std::vector<float> along(n, 0.0f);
    // Running distance along the path, so v follows length rather than sample number and the
    // texture does not stretch where samples lie further apart.
    for (std::size_t i = 1; i < n; ++i) along[i] = length += glm::distance(path[i - 1], path[i]);

    std::vector<Ring> rings(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A negative size gives a ring of radius 0; a non-finite one counts as 1.
        const float size = IsFinite(samples[i].size) ? std::max(samples[i].size, 0.0f) : 1.0f;
        rings[i] = {path[i], tangents[i], normals[i], settings.radius * size};
        AddRing(m, rings[i], sides, length > 0.0f ? along[i] / length : 0.0f);
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(sides); ++j) {
            // With 8 sides row is 9, so i = 1 and j = 2 give a = 11, b = 20, c = 21, d = 12. No
            // modulo is needed, as each ring holds its repeated corner.
            const std::uint32_t a = i * row + j, b = a + row, c = b + 1, d = a + 1;
            // Outward facing: the corners turn from normal towards normal × tangent.
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
    }
    if (settings.caps) {
        AddCap(m, rings.front(), sides, false);
        AddCap(m, rings.back(), sides, true);
    }
    m.MarkChanged();
}

void BuildSplineTube(std::span<const SplinePoint> points, int samplesPerSegment, const TubeSettings& settings,
                     Mesh& out) {
    std::vector<glm::vec3> positions;
    std::vector<float> sizes;
    std::vector<glm::vec3> normals;
    positions.reserve(points.size());
    sizes.reserve(points.size());
    normals.reserve(points.size());
    for (const auto& p : points) {
        positions.push_back(p.position);
        sizes.push_back(p.size);
        normals.push_back(p.normal);
    }
    const auto samples = SampleCurve(positions, sizes, normals, samplesPerSegment);
    SweepTube(samples, settings, out);
}

// Copies the arrays, so later changes to the mesh do not reach the result.
MeshData ToMeshData(const Mesh& mesh) {
    MeshData data;
    data.positions = mesh.positions;
    data.indices = mesh.indices;
    return data;
}

}  // namespace eng
