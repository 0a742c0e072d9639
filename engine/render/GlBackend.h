#pragma once
// The OpenGL 3.3 core back end. Needs a current GL context (the window makes one) for its whole
// life. Meshes and TextureStore textures are uploaded on first use and again when their version
// changes; textures are premultiplied on upload so filtered edges stay clean.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSurface.h"

namespace eng {

class GlBackend final : public RenderBackend {
public:
    explicit GlBackend(RenderSurface& surface);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;

    const char* name() const override { return "OpenGL"; }
    glm::ivec2 drawableSize() const override { return alive_ ? surface_.drawableSize() : lastSize_; }
    void Draw(const RenderFrame& frame) override;
    void Present() override {
        if (alive_) surface_.Present();
    }
    // Frees every GL object while the context still exists; afterwards the back end draws nothing.
    // The window calls it before it closes, since the engine may outlive the window.
    void ReleaseContext();
    bool ReadPixels(glm::ivec2& size, std::vector<std::uint8_t>& rgba) override;

    std::size_t uploadedMeshes() const { return meshes_.size(); }
    std::size_t uploadedTextures() const { return textures_.size(); }

private:
    struct GpuMesh {
        std::weak_ptr<Mesh> owner;
        std::uint32_t version = 0;
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        std::uint32_t version = 0;
    };
    // The uniforms a program gets per draw, as last set.
    struct DrawUniforms {
        float emission = -1.0f;
        glm::vec4 color{-1.0f};
    };
    struct Program {
        unsigned id = 0;
        int viewProj = -1, model = -1, normalMat = -1, color = -1, tex = -1, lightDir = -1, lightColor = -1,
            ambSky = -1, ambGround = -1, emission = -1, camPos = -1, screen = -1, depth = -1;
        DrawUniforms uniforms;
        unsigned viewStamp = 0;  // the view whose uniforms it holds
    };
    // What every program drawing the current view (or the overlay) gets.
    struct ViewUniforms {
        glm::mat4 viewProj{1.0f};
        glm::vec3 lightDir{0.0f}, lightColor{0.0f}, ambSky{0.0f}, ambGround{0.0f}, camPos{0.0f};
        glm::vec2 screen{1.0f};
    };

    // What the context holds now, so that a draw sets only what changed: in a browser every GL
    // call is a trip through JavaScript. Forgotten at the start of each frame.
    struct State {
        int blend = -1, depthMask = -1, cull = -1;
        unsigned frontFace = 0, program = ~0u, vao = ~0u, texture = ~0u;
    };
    void CreatePrograms();
    std::array<Program*, 8> AllPrograms();
    void UseProgram(Program& program);  // and gives it the view's uniforms if it lacks them
    void NewViewUniforms();
    void BindVao(unsigned vao);
    void DepthMask(bool write);
    void Cull(bool on);
    void FrontFace(unsigned mode);
    GpuMesh& MeshFor(const std::shared_ptr<Mesh>& mesh);
    unsigned TextureFor(TextureId id);
    bool BindTexture(TextureId id);  // false for the white texture: the untextured program will do
    void SetBlend(BlendMode mode);
    void DrawView(const CameraView& view);
    void DrawSky(const CameraView& view);
    void DrawMesh(const CameraView& view, const MeshDraw& draw);
    void DrawBatch(const DynamicBatch& batch);
    void DrawOverlay(const RenderFrame& frame);
    // Draws the solid triangles [first, end) of the overlay as depth-tested layers of one colour
    // each; false (nothing drawn) when they are not that.
    bool DrawOpaqueLayers(const DrawList2D& list, std::uint32_t first, std::uint32_t end, const glm::vec4* clip);
    void ReleaseUnused();

    RenderSurface& surface_;
    // Unlit/lit times untextured/textured; untextured/textured.
    Program meshPrograms_[4], dynamicPrograms_[2], overlayPrograms_[2];
    ViewUniforms view_;
    unsigned viewStamp_ = 1;
    unsigned whiteTexture_ = 0;
    unsigned dynVao_ = 0, dynVbo_ = 0, dynEbo_ = 0;
    unsigned ovVao_ = 0, ovVbo_ = 0, ovEbo_ = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<std::uint32_t, GpuTexture> textures_;
    State state_;
    glm::ivec2 lastSize_{0};
    bool alive_ = true;
};

}  // namespace eng
