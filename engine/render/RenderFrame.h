#pragma once
// What one frame draws, gathered from the scene by FrameBuilder and drawn by a back end. Both back
// ends receive the same frame, so headless tests see exactly what the window would draw.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

struct MeshDraw {
    std::shared_ptr<Mesh> mesh;
    glm::mat4 model{1.0f};
    Color color{1.0f};
    Shading shading = Shading::Lit;
    BlendMode blend = BlendMode::Opaque;
    TextureId texture{};
    bool doubleSided = false;
    float emission = 0.0f;
    int sortingLayer = 0;
    int sortingOrder = 0;
    float distance = 0.0f;  // from the camera: opaque ones to their bounds' middle, front to back
    std::string objectName;
};

// Camera-facing geometry made on the CPU each frame: line ribbons, particles, shadows.
struct DynamicVertex {
    glm::vec3 position;
    glm::vec2 uv;
    std::uint32_t rgba;  // 0xRRGGBBAA, straight alpha
};

enum class DynamicKind { Line, Particles, Shadow };

struct DynamicBatch {
    DynamicKind kind = DynamicKind::Line;
    TextureId texture{};
    BlendMode blend = BlendMode::Transparent;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    float distance = 0.0f;
    std::string objectName;
};

// One entry of the transparent queue: a mesh draw or a dynamic batch, already sorted.
struct TransparentItem {
    bool isMesh = false;
    std::uint32_t index = 0;  // into transparentMeshes or batches
};

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::ivec4 viewport{0};  // x, y, width, height in pixels (bottom-left origin)
    CameraClear clear = CameraClear::Sky;
    Color background{0.0f};
    Color skyTop{0.0f}, skyBottom{0.0f};
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    Color lightColor{1.0f};
    Color ambientSky{0.5f}, ambientGround{0.3f};
    std::string cameraName;

    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparentMeshes;
    std::vector<DynamicVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DynamicBatch> shadows;  // drawn right after the opaque objects
    std::vector<DynamicBatch> batches;  // lines and particles
    std::vector<TransparentItem> transparentQueue;
};

struct RenderFrame {
    glm::ivec2 size{0};
    long frameNumber = 0;
    std::vector<CameraView> views;
    DrawList2D overlay;
};

// Counts of what a frame draws (both back ends).
struct RenderStats {
    int cameras = 0;
    int meshDraws = 0;
    std::uint64_t meshTriangles = 0;
    int lineDraws = 0;
    int lineSegments = 0;
    int particleSystems = 0;
    int particles = 0;
    int shadows = 0;
    int overlayCommands = 0;
    std::uint32_t overlayTriangles = 0;

    static RenderStats Of(const RenderFrame& frame);
};

}  // namespace eng
