/*
 * Builds one frame from the scene per Render call and passes it to the back end to draw and
 * present. The frame stays in frame_ afterwards along with its stats. ReadPixels draws that kept
 * frame again, which is how SaveScreenshot gets its picture.
 */
#include "engine/render/RenderSystem.h"

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/PngFile.h"
#include "engine/time/Time.h"

namespace eng {

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessBackend>()) {}

RenderSystem::~RenderSystem() = default;

bool RenderSystem::headless() const {
    // Tests the back end's real type, so a HeadlessBackend passed in counts just like a null one.
    return dynamic_cast<const HeadlessBackend*>(backend_.get()) != nullptr;
}

RenderSystem* RenderSystem::Find() {
    return Engine::Exists() ? Engine::Get().GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::Render() {
    FrameBuilder::Build(Engine::Get().scene(), backend_->drawableSize(), frame_);
    frame_.frameNumber = Time::frameCount();
    stats_ = RenderStats::Of(frame_);
    backend_->Draw(frame_);
    backend_->Present();
    ++framesRendered_;
}

bool RenderSystem::ReadPixels(glm::ivec2& size, std::vector<std::uint8_t>& rgba) {
    // Before the first Render no scene has been gathered into frame_, so there is nothing to draw
    // again.
    if (framesRendered_ == 0) return false;
    // The presented picture is gone from the back buffer, so draw the kept frame again.
    backend_->Draw(frame_);
    return backend_->ReadPixels(size, rgba);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> rgba;
    if (!ReadPixels(size, rgba)) {
        Log::Error("No screenshot written to '{}': the {} renderer has no picture{}", path, backend_->name(),
                   framesRendered_ == 0 ? " yet" : "");
        return false;
    }
    if (!WritePng(path, size.x, size.y, rgba)) return false;
    Log::Info("Screenshot of frame {} written to {}", frame_.frameNumber, path);
    return true;
}

}  // namespace eng
