/*
 * Computes normals, bounds and merged geometry for a triangle mesh. The methods that rewrite the
 * arrays end with MarkChanged, and that version tells the cached centre here, and whoever uploads
 * the mesh, that their copy is stale.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace eng {

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Triangles with an index out of range are skipped, so the arrays are not read past their
        // end.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // large triangles weigh more in the sum.
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // Positions with no triangle, or whose normals cancel out, point up instead of dividing by
        // zero.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    MarkChanged();
}

glm::vec3 Mesh::boundsMin() const {
    if (positions.empty()) return glm::vec3(0.0f);
    glm::vec3 m = positions.front();
    for (auto& p : positions) m = glm::min(m, p);
    return m;
}

glm::vec3 Mesh::boundsMax() const {
    if (positions.empty()) return glm::vec3(0.0f);
    glm::vec3 m = positions.front();
    for (auto& p : positions) m = glm::max(m, p);
    return m;
}

glm::vec3 Mesh::boundsCenter() const {
    // The count also catches points added or removed without MarkChanged; points moved in place
    // need the call. The cached version starts at 0 and the mesh's at 1, so the first call
    // computes.
    if (centerVersion_ != version_ || centerCount_ != positions.size()) {
        centerVersion_ = version_;
        centerCount_ = positions.size();
        center_ = 0.5f * (boundsMin() + boundsMax());
    }
    return center_;
}

bool Mesh::IsValid() const {
    if (!normals.empty() && normals.size() != positions.size()) return false;
    if (!uvs.empty() && uvs.size() != positions.size()) return false;
    if (indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < positions.size(); });
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    indices.clear();
    MarkChanged();
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
    // (1, 1, 0) into (0.5, 1, 0) before normalising.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // Decided before the loop changes the sizes. Both meshes need one normal per position, or the
    // merged array would not line up; an empty mesh meets this with 0 == 0 and takes over the
    // other's normals.
    const bool keepNormals =
        normals.size() == positions.size() && other.normals.size() == other.positions.size();
    const bool keepUvs = uvs.size() == positions.size() && other.uvs.size() == other.positions.size();
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
        if (keepNormals) normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
        if (keepUvs) uvs.push_back(other.uvs[i]);
    }
    if (!keepNormals) normals.clear();
    if (!keepUvs) uvs.clear();
    // Indices shift past the points already here: with 4 of them, index 2 becomes 6.
    for (auto i : other.indices) indices.push_back(base + i);
    if (normals.empty()) RecalculateNormals();
    MarkChanged();
}

}  // namespace eng
