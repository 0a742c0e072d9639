/*
 * Builds a triangle list: vertices go into one array and index triples into another, and the
 * triples refer to vertices by position. AddRect works out corners and passes them to AddQuad,
 * while free-form shapes pair AddVertex with AddTriangle, which takes the numbers AddVertex
 * returned.
 */
#include "engine/ui/UiMesh.h"

#include <cmath>

namespace eng {

std::uint32_t UiMesh::AddVertex(glm::vec2 position, glm::vec2 uv, glm::vec4 color) {
    vertices.push_back({position, uv, color});
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void UiMesh::AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], glm::vec4 color) {
    // Taken before the resize, so the new indices start after the vertices already there: with 8
    // present, the quad adds triangles 8,9,10 and 8,10,11, which share the diagonal.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const std::size_t firstIndex = indices.size();
    vertices.resize(base + 4u);
    indices.resize(firstIndex + 6u);
    UiVertex* v = vertices.data() + base;
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], uvs[i], color};
    std::uint32_t* ix = indices.data() + firstIndex;
    ix[0] = base;
    ix[1] = base + 1;
    ix[2] = base + 2;
    ix[3] = base;
    ix[4] = base + 2;
    ix[5] = base + 3;
}

void UiMesh::AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color) {
    const glm::vec2 c[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const glm::vec2 u[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    AddQuad(c, u, color);
}

void UiMesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

float UiMesh::Area() const {
    float area = 0.0f;
    // Writing the test as i + 2 < size keeps an empty list from wrapping below zero and skips an
    // incomplete last triple.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec2 a = vertices[indices[i]].position;
        const glm::vec2 b = vertices[indices[i + 1]].position;
        const glm::vec2 c = vertices[indices[i + 2]].position;
        // The absolute value makes winding irrelevant; overlapping triangles are counted once
        // each, so overlaps raise the sum.
        area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
}

}  // namespace eng
