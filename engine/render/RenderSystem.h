#pragma once
// RenderSystem: after the late ticks of every frame, gathers what the cameras see (FrameBuilder)
// and hands it to its back end: OpenGL in a window, or headless (nothing drawn, everything
// counted). The 2D overlay (the UI) is drawn on top of the 3D scene.
//
//   engine.AddSystem<eng::RenderSystem>();                              // headless
//   engine.AddSystem<eng::RenderSystem>(std::make_unique<eng::GlBackend>(window));  // a window
#include <memory>
#include <string>

#include "engine/app/System.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

namespace eng {

class RenderSystem : public System {
public:
    // Null means headless.
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend = nullptr);
    ~RenderSystem() override;

    void Render() override;

    // Writes the last frame as a PNG (needs a back end with pixels); logs and returns false otherwise.
    bool SaveScreenshot(const std::string& path);
    // The last frame's pixels, rows from the top.
    bool ReadPixels(glm::ivec2& size, std::vector<std::uint8_t>& rgba);

    const RenderFrame& lastFrame() const { return frame_; }
    const RenderStats& stats() const { return stats_; }
    RenderBackend& backend() { return *backend_; }
    bool headless() const;
    long framesRendered() const { return framesRendered_; }

    static RenderSystem* Find();  // the running engine's render system, or null

private:
    std::unique_ptr<RenderBackend> backend_;
    RenderFrame frame_;
    RenderStats stats_;
    long framesRendered_ = 0;
};

}  // namespace eng
