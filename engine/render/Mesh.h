#pragma once
// Triangle mesh data on the CPU. Renderers share a mesh through std::shared_ptr; the GL back end
// uploads it again whenever its version changes (call MarkChanged after editing the arrays).
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace eng {

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}

    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;      // one per position (empty: computed by RecalculateNormals)
    std::vector<glm::vec2> uvs;          // one per position or empty
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    std::uint32_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Axis-aligned bounds of the positions (zero when empty).
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;
    // The middle of the bounds, kept until the mesh changes (asked for every draw of every frame).
    glm::vec3 boundsCenter() const;
    // Consistent arrays: normals/uvs match positions and every index is in range.
    bool IsValid() const;
    void Clear();
    // Appends another mesh, moved by a transform (for building one mesh from parts).
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));

private:
    std::uint32_t version_ = 1;
    mutable std::uint32_t centerVersion_ = 0;
    mutable std::size_t centerCount_ = 0;
    mutable glm::vec3 center_{0.0f};
};

}  // namespace eng
