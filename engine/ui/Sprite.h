#pragma once
// Sprite: a region of a texture for an Image, with optional nine-slice borders.
// uv follows the texture's rows: v = 0 is the first (top) row of TextureStore pixels, so a sprite's
// lower edge is at vMax. Back ends sample the uvs of the draw list as given.
#include <glm/glm.hpp>

#include "engine/render/TextureStore.h"

namespace eng {

struct Sprite {
    TextureId texture;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // uMin, vMin, uMax, vMax
    glm::vec2 size{0.0f};                  // pixels
    glm::vec4 border{0.0f};                // nine-slice insets in pixels: left, bottom, right, top

    // The whole texture (its size read from the store; zero for an unknown id).
    static Sprite FromTexture(TextureId texture, glm::vec4 border = glm::vec4(0.0f));
    // A pixel region; x, y is the region's top-left corner counted from the texture's top-left.
    static Sprite FromRegion(TextureId texture, glm::ivec2 topLeft, glm::ivec2 size,
                             glm::vec4 border = glm::vec4(0.0f));

    bool valid() const { return texture.value != 0; }
    // The uv at a point of the sprite given as fractions (x right, y up).
    glm::vec2 UvAt(glm::vec2 t) const { return {uv.x + (uv.z - uv.x) * t.x, uv.w + (uv.y - uv.w) * t.y}; }
    bool operator==(const Sprite&) const = default;
};

}  // namespace eng
