#pragma once
// The 2D overlay a frame draws on top of the 3D scene: textured, coloured triangles in window
// pixels (origin bottom-left), batched by texture and clip rectangle. The UI fills it; each
// renderer back end draws it (the headless one only counts it).
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/TextureStore.h"

namespace eng {

struct Vertex2D {
    glm::vec2 position;  // window pixels, origin bottom-left
    glm::vec2 uv;
    std::uint32_t rgba;  // 0xRRGGBBAA, straight alpha
};

struct DrawCommand2D {
    TextureId texture;      // 0: the built-in white texture
    glm::vec4 clip;         // x, y, width, height in window pixels; width < 0 means no clip
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class DrawList2D {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // A quad from corner a (bottom-left) to b (top-right) with uv corners uv0 (bottom-left) and uv1.
    void AddQuad(glm::vec2 a, glm::vec2 b, glm::vec2 uv0, glm::vec2 uv1, std::uint32_t rgba, TextureId texture = {},
                 glm::vec4 clip = {0, 0, -1, -1});
    // Any four corners in order (for rotated or scaled quads).
    void AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], std::uint32_t rgba, TextureId texture = {},
                 glm::vec4 clip = {0, 0, -1, -1});
    void AddTriangles(const std::vector<Vertex2D>& verts, const std::vector<std::uint32_t>& localIndices,
                      TextureId texture = {}, glm::vec4 clip = {0, 0, -1, -1});

    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand2D> commands;

private:
    DrawCommand2D& CommandFor(TextureId texture, glm::vec4 clip);
};

// Whoever draws 2D (the UI canvases) registers a provider; renderers call Build once a frame.
class Overlay2D {
public:
    using Provider = std::function<void(DrawList2D&, glm::vec2 windowSize)>;
    static int AddProvider(int order, Provider provider);  // lower order draws first
    static void RemoveProvider(int id);
    static void Build(DrawList2D& list, glm::vec2 windowSize);
    static void Clear();
};

// Whether t sampled at uv gives opaque white whatever the filter: every texel a bilinear or nearest
// lookup there may read is white. A quad of one colour cut from an atlas's white patch can then be
// drawn without the texture, which a software rasteriser fills far faster.
bool SamplesWhite(const Texture& t, glm::vec2 uv);
// The same for every lookup inside a rectangle of uvs, read from the full-size texture (so only
// for a triangle drawn at least as large as its texels: no smaller mipmap is read).
bool SamplesWhite(const Texture& t, glm::vec2 uvMin, glm::vec2 uvMax);

inline std::uint32_t PackRgba(glm::vec4 c) {
    auto b = [](float v) { return static_cast<std::uint32_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (b(c.r) << 24) | (b(c.g) << 16) | (b(c.b) << 8) | b(c.a);
}

}  // namespace eng
