/*
 * Builds vertex and index arrays for basic solids, swept tubes and outline shells. Spheres,
 * capsules and cylinders are described as a profile from top to bottom and turned about the y axis
 * by Lathe, while boxes, planes and tubes write their vertices directly. Vertices are repeated
 * where a normal or a texture coordinate has to jump, as at hard edges and seams. Vertex order and
 * index order are tied together: changing the direction of a ring or a profile turns the faces
 * inside out.
 */
#include "engine/render/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>
#include <glm/gtc/constants.hpp>

namespace eng {

namespace {

constexpr float kTwoPi = glm::two_pi<float>();

// One point of a profile turned about the y axis: radius, height, 2D normal (radial, y), v.
struct ProfilePoint {
    float r, y, nr, ny, v;
};

// Turns strips of a profile (each listed from top to bottom) about y. Each strip gets its own
// vertices, so strips meet with hard edges (the rims of a cylinder).
void Lathe(Mesh& m, const std::vector<std::vector<ProfilePoint>>& strips, int segments) {
    segments = std::max(3, segments);
    for (const auto& strip : strips) {
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (const auto& p : strip) {
            // The last column repeats the first at u = 1; without it the final quad would run the
            // texture backwards from near 1 to 0.
            for (int j = 0; j <= segments; ++j) {
                const float u = static_cast<float>(j) / static_cast<float>(segments);
                const float phi = u * kTwoPi;
                // The minus sign turns the ring from +x towards -z, which together with the
                // top-to-bottom order makes the triangles below face outwards.
                const float c = std::cos(phi), s = -std::sin(phi);
                m.positions.push_back({p.r * c, p.y, p.r * s});
                m.normals.push_back(glm::normalize(glm::vec3(p.nr * c, p.ny, p.nr * s)));
                m.uvs.push_back({u, p.v});
            }
        }
        const auto row = static_cast<std::uint32_t>(segments + 1);
        for (std::uint32_t i = 0; i + 1 < strip.size(); ++i) {
            for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
                // With 24 segments a row has 25 vertices, so for base 0, i = 1 and j = 2 the
                // corners are a = 27, b = 52, c = 53 and d = 28.
                const std::uint32_t a = base + i * row + j, b = a + row, c = b + 1, d = a + 1;
                // Skip the degenerate half of a quad at a pole.
                if (strip[i + 1].r > 1e-7f) m.indices.insert(m.indices.end(), {a, b, c});
                if (strip[i].r > 1e-7f) m.indices.insert(m.indices.end(), {a, c, d});
            }
        }
    }
}

// A quarter circle from the pole (top: +1, bottom: -1) to the equator, or back.
void Hemisphere(std::vector<ProfilePoint>& out, float radius, float centreY, int rings, bool top, float v0,
                float v1) {
    rings = std::max(2, rings);
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        // top: angle from the pole down to the equator; bottom: from the equator down to the pole.
        const float theta =
            top ? t * glm::half_pi<float>() : glm::half_pi<float>() + t * glm::half_pi<float>();
        const float r = std::sin(theta), y = std::cos(theta);
        out.push_back({radius * r, centreY + radius * y, r, y, v0 + (v1 - v0) * t});
    }
}

}  // namespace

std::shared_ptr<Mesh> MakeBoxMesh(glm::vec3 size) {
    auto m = std::make_shared<Mesh>("Box");
    const glm::vec3 h = size * 0.5f;
    struct Face {
        glm::vec3 n, u, v;
    };
    // For every face the cross product of u and v equals n, which is what makes the index order
    // below wind outwards; keep that when changing an entry.
    const Face faces[6] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                           {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    for (const auto& f : faces) {
        const auto base = static_cast<std::uint32_t>(m->positions.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto c : corners) {
            // h scales each axis: for size (2, 4, 6) the first corner of the +x face is (1, -1, 1)
            // times (1, 2, 3), that is (1, -2, 3).
            m->positions.push_back(h * (f.n + c.x * f.u + c.y * f.v));
            m->normals.push_back(f.n);
            m->uvs.push_back({(c.x + 1) * 0.5f, (c.y + 1) * 0.5f});
        }
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

std::shared_ptr<Mesh> MakeSphereMesh(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>("Sphere");
    rings = std::max(2, rings);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        const float theta = t * glm::pi<float>();
        const float r = std::sin(theta), y = std::cos(theta);
        profile.push_back({radius * r, radius * y, r, y, 1.0f - t});
    }
    Lathe(*m, {profile}, segments);
    return m;
}

std::shared_ptr<Mesh> MakeCapsuleMesh(float radius, float height, int segments, int capRings) {
    auto m = std::make_shared<Mesh>("Capsule");
    // Half the straight part: height 2 and radius 0.5 give 0.5, so the caps end at -1 and +1. A
    // height below twice the radius gives 0, and the result is a sphere of the full radius.
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<ProfilePoint> profile;
    Hemisphere(profile, radius, half, capRings, true, 1.0f, 0.75f);
    // The straight middle shares its end points with the caps, so the surface stays smooth.
    std::vector<ProfilePoint> bottom;
    Hemisphere(bottom, radius, -half, capRings, false, 0.25f, 0.0f);
    // As one strip, the last ring of the top cap and the first of the bottom cap are joined by
    // Lathe into the side, with v running from 0.75 to 0.25.
    profile.insert(profile.end(), bottom.begin(), bottom.end());
    Lathe(*m, {profile}, segments);
    return m;
}

std::shared_ptr<Mesh> MakeCylinderMesh(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>("Cylinder");
    const float h = height * 0.5f;
    // Top disc, side and bottom disc are separate strips because the rim needs a vertical normal
    // for the disc and a radial one for the side.
    Lathe(*m,
          {{{0, h, 0, 1, 1}, {radius, h, 0, 1, 0.9f}},
           {{radius, h, 1, 0, 0.9f}, {radius, -h, 1, 0, 0.1f}},
           {{radius, -h, 0, -1, 0.1f}, {0, -h, 0, -1, 0}}},
          segments);
    return m;
}

std::shared_ptr<Mesh> MakePlaneMesh(float width, float depth, int subdivisions) {
    auto m = std::make_shared<Mesh>("Plane");
    const int n = std::max(1, subdivisions);
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            const float u = static_cast<float>(i) / static_cast<float>(n);
            const float v = static_cast<float>(j) / static_cast<float>(n);
            m->positions.push_back({(u - 0.5f) * width, 0.0f, (0.5f - v) * depth});
            m->normals.push_back({0, 1, 0});
            m->uvs.push_back({u, v});
        }
    }
    const auto row = static_cast<std::uint32_t>(n + 1);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(n); ++j) {
            // (i, j) runs towards +x and -z.
            const std::uint32_t a = i * row + j, b = a + 1, c = a + row + 1, d = a + row;
            m->indices.insert(m->indices.end(), {a, c, b, a, d, c});
        }
    }
    return m;
}

void BuildTube(Mesh& m, const std::vector<glm::vec3>& rawPath, float radius, int sides, bool caps) {
    m.positions.clear();
    m.normals.clear();
    m.uvs.clear();
    m.indices.clear();
    // Marked here as well as at the end, so the early return for a short path also reports the
    // emptied mesh.
    m.MarkChanged();
    std::vector<glm::vec3> path;
    for (const auto& p : rawPath)
        if (path.empty() || glm::distance(path.back(), p) > 1e-6f) path.push_back(p);
    if (path.size() < 2) return;
    sides = std::max(3, sides);

    const std::size_t n = path.size();
    std::vector<glm::vec3> tangents(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Inner points take the direction between their two neighbours, so a bend is shared by
        // both sides; the ends use their single segment.
        const glm::vec3 a = path[i == 0 ? 0 : i - 1], b = path[i + 1 < n ? i + 1 : n - 1];
        glm::vec3 t = b - a;
        if (glm::length(t) < 1e-9f) t = path[std::min(i + 1, n - 1)] - path[i > 0 ? i - 1 : 0];
        tangents[i] = glm::normalize(t);
    }
    // Rotation-minimising frames: carry the first normal along by the smallest turn each step.
    std::vector<glm::vec3> normals(n);
    const glm::vec3 t0 = tangents[0];
    // A seed nearly parallel to the tangent would leave almost nothing after the cross products,
    // so steep starts use x instead of y.
    const glm::vec3 seed = std::abs(t0.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    normals[0] = glm::normalize(glm::cross(glm::cross(t0, seed), t0));
    for (std::size_t i = 1; i < n; ++i) {
        // Removes the part of the previous normal that lies along the new tangent: from (0, 1, 0)
        // with tangent (0, 0.6, 0.8) it leaves (0, 0.64, -0.48), normalised to (0, 0.8, -0.6).
        glm::vec3 nrm = normals[i - 1] - tangents[i] * glm::dot(normals[i - 1], tangents[i]);
        // Nothing is left when the path turns straight along the old normal; start again from the
        // seed, or from z if the seed is parallel too.
        if (glm::length(nrm) < 1e-6f) nrm = glm::cross(glm::cross(tangents[i], seed), tangents[i]);
        if (glm::length(nrm) < 1e-6f) nrm = glm::cross(tangents[i], glm::vec3(0, 0, 1));
        normals[i] = glm::normalize(nrm);
    }
    float length = 0.0f;
    std::vector<float> along(n, 0.0f);
    // length runs on while along keeps its value at each point, so v later is the covered share of
    // the path, even with uneven spacing.
    for (std::size_t i = 1; i < n; ++i) along[i] = length += glm::distance(path[i - 1], path[i]);

    const auto row = static_cast<std::uint32_t>(sides + 1);
    for (std::size_t i = 0; i < n; ++i) {
        // The order of this cross product sets which way the ring turns; swapped, the side would
        // face inwards.
        const glm::vec3 nrm = normals[i], bin = glm::cross(nrm, tangents[i]);
        for (int j = 0; j <= sides; ++j) {
            const float a = kTwoPi * static_cast<float>(j) / static_cast<float>(sides);
            const glm::vec3 dir = std::cos(a) * nrm + std::sin(a) * bin;
            m.positions.push_back(path[i] + radius * dir);
            m.normals.push_back(dir);
            m.uvs.push_back(
                {static_cast<float>(j) / static_cast<float>(sides), length > 0 ? along[i] / length : 0});
        }
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(sides); ++j) {
            const std::uint32_t a = i * row + j, b = a + row, c = b + 1, d = a + 1;
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
    }
    if (caps) {
        for (int end = 0; end < 2; ++end) {
            const std::size_t i = end == 0 ? 0 : n - 1;
            const glm::vec3 normal = end == 0 ? -tangents[i] : tangents[i];
            const auto centre = static_cast<std::uint32_t>(m.positions.size());
            m.positions.push_back(path[i]);
            m.normals.push_back(normal);
            m.uvs.push_back({0.5f, 0.5f});
            const glm::vec3 nrm = normals[i], bin = glm::cross(nrm, tangents[i]);
            for (int j = 0; j <= sides; ++j) {
                const float a = kTwoPi * static_cast<float>(j) / static_cast<float>(sides);
                const glm::vec3 dir = std::cos(a) * nrm + std::sin(a) * bin;
                m.positions.push_back(path[i] + radius * dir);
                m.normals.push_back(normal);
                m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
            }
            for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(sides); ++j) {
                const std::uint32_t r0 = centre + 1 + j, r1 = r0 + 1;
                // Seen from outside, the two ends turn in opposite directions, so the fan order is
                // swapped.
                if (end == 0)
                    m.indices.insert(m.indices.end(), {centre, r0, r1});
                else
                    m.indices.insert(m.indices.end(), {centre, r1, r0});
            }
        }
    }
    m.MarkChanged();
}

std::shared_ptr<Mesh> MakeTubeMesh(const std::vector<glm::vec3>& path, float radius, int sides, bool caps) {
    auto m = std::make_shared<Mesh>("Tube");
    BuildTube(*m, path, radius, sides, caps);
    return m;
}

void BuildOutlineHull(Mesh& hull, const Mesh& source, float width) {
    // hull and source must be different meshes, because source is still read after hull has been
    // changed.
    hull.positions = source.positions;
    hull.normals = source.normals;
    if (hull.normals.size() != hull.positions.size()) {
        Mesh smooth;
        smooth.positions = source.positions;
        smooth.indices = source.indices;
        smooth.RecalculateNormals();
        hull.normals = std::move(smooth.normals);
    }
    // Vertices at one place (a cap's rim and the side's ring) move together, or the shell would tear
    // open along every hard edge.
    struct Key {
        long long x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return static_cast<std::size_t>(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
        }
    };
    constexpr float kWeld = 1e4f;  // 0.1 mm
    std::unordered_map<Key, glm::vec3, KeyHash> directions;
    auto keyOf = [&](const glm::vec3& p) {
        // 0.50001 and 0.5 both round to 5000 and so share a key.
        return Key{std::llround(p.x * kWeld), std::llround(p.y * kWeld), std::llround(p.z * kWeld)};
    };
    // Sums must be complete before any vertex moves. At a box corner the three face normals add up
    // to the diagonal, and all three copies move along it by width.
    for (std::size_t i = 0; i < hull.positions.size(); ++i) directions[keyOf(hull.positions[i])] += hull.normals[i];
    for (std::size_t i = 0; i < hull.positions.size(); ++i) {
        const glm::vec3 d = directions[keyOf(hull.positions[i])];
        const float length = glm::length(d);
        // Opposite normals at one place cancel out, as on a two-sided sheet; each vertex then uses
        // its own.
        const glm::vec3 out = length > 1e-6f ? d / length : hull.normals[i];
        hull.positions[i] += out * width;
        hull.normals[i] = -out;
    }
    hull.uvs = source.uvs;
    hull.indices.resize(source.indices.size());
    for (std::size_t t = 0; t + 2 < source.indices.size(); t += 3) {
        // Swapping two corners reverses the winding, to agree with the negated normals.
        hull.indices[t] = source.indices[t];
        hull.indices[t + 1] = source.indices[t + 2];
        hull.indices[t + 2] = source.indices[t + 1];
    }
    hull.MarkChanged();
}

}  // namespace eng
