#pragma once
// A plain triangle mesh: what a mesh collider is built from (a baked tube, a procedural shape).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace eng {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;  // three per triangle

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return positions.empty() || indices.size() < 3; }
};

}  // namespace eng
