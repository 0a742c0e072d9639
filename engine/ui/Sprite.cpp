/*
 * Builds sprites from a stored texture, either whole or as a pixel region turned into uv
 * fractions.
 */
#include "engine/ui/Sprite.h"

namespace eng {

Sprite Sprite::FromTexture(TextureId texture, glm::vec4 border) {
    Sprite s;
    s.texture = texture;
    if (const Texture* t = TextureStore::Get(texture)) s.size = {float(t->width), float(t->height)};
    s.border = border;
    return s;
}

Sprite Sprite::FromRegion(TextureId texture, glm::ivec2 topLeft, glm::ivec2 size, glm::vec4 border) {
    Sprite s;
    s.texture = texture;
    s.size = glm::vec2(size);
    s.border = border;
    // A 32 × 32 region at (64, 0) of a 128 × 64 texture gives u 0.5 to 0.75 and v 0 to 0.5.
    if (const Texture* t = TextureStore::Get(texture); t && t->width > 0 && t->height > 0) {
        const glm::vec2 dim{float(t->width), float(t->height)};
        s.uv = {topLeft.x / dim.x, topLeft.y / dim.y, (topLeft.x + size.x) / dim.x,
                (topLeft.y + size.y) / dim.y};
    }
    return s;
}

}  // namespace eng
