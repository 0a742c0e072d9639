#pragma once
// UiMesh: the triangles a graphic makes, in its local space (canvas units relative to its pivot),
// with one texture. The canvas maps them to window pixels and multiplies in tints and group alpha.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/TextureStore.h"
#include "engine/ui/UiRect.h"

namespace eng {

struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

class UiMesh {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        texture = {};
    }
    bool empty() const { return indices.empty(); }
    std::uint32_t AddVertex(glm::vec2 position, glm::vec2 uv, glm::vec4 color);
    // Corners counter-clockwise from the lower left.
    void AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], glm::vec4 color);
    // An axis-aligned quad; uv0 belongs to the lower-left corner, uv1 to the upper-right one.
    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // The covered area (sum of the triangles' areas), for checks of fill geometry.
    float Area() const;

    TextureId texture;
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// What a graphic needs to know to build its mesh.
struct UiMeshContext {
    UiRect rect;              // the graphic's rectangle, local
    float pixelScale = 1.0f;  // window pixels per canvas unit (for crisp text)
};

}  // namespace eng
