/*
 * Gives an engine its window, GL renderer, input source and optional sound, and takes the drawing
 * and input away again on destruction. The platform owns only the window; the backend and the
 * input source are handed to the engine, and raw pointers to them are kept for the pause checks
 * and the teardown.
 */
#include "engine/window/WindowedPlatform.h"

#include <SDL2/SDL.h>

#include "engine/app/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/SdlInputSource.h"

namespace eng {

std::unique_ptr<WindowedPlatform> WindowedPlatform::Start(Engine& engine, const PlatformSettings& settings) {
    auto window = Window::Create(settings.window);
    if (!window) return nullptr;
    std::unique_ptr<WindowedPlatform> p(new WindowedPlatform());
    p->engine_ = &engine;
    p->window_ = std::move(window);
    // The raw pointer has to be taken before the move, which leaves the unique_ptr empty.
    auto backend = std::make_unique<GlBackend>(*p->window_);
    p->backend_ = backend.get();
    p->renderer_ = engine.AddSystem<RenderSystem>(std::move(backend));
    auto input = std::make_unique<SdlInputSource>(*p->window_);
    p->input_ = input.get();
    engine.SetInputSource(std::move(input));
    if (settings.sound && !engine.GetSystem<AudioSystem>())
        engine.AddSystem<AudioSystem>(AudioOutput::Device);
    return p;
}

WindowedPlatform::~WindowedPlatform() {
    // The engine may outlive the window: stop drawing into it and reading from it first.
    if (backend_) backend_->ReleaseContext();
    // An input source that replaced ours in the meantime is left in place.
    if (engine_ && Engine::Exists() && &Engine::Get() == engine_ && engine_->inputSource() == input_)
        engine_->SetInputSource(nullptr);
}

void WindowedPlatform::WaitWhilePaused() {
    while (input_->paused() && engine_->paused() && !engine_->quitRequested()) {
        // With a null event SDL leaves the arrival queued for PumpEvents; the 100 ms limit gets
        // the conditions checked again even when nothing arrives.
        SDL_WaitEventTimeout(nullptr, 100);
        input_->PumpEvents();
    }
}

bool WindowedPlatform::PausedAfterEvents() {
    if (!(input_->paused() && engine_->paused())) return false;
    input_->PumpEvents();
    return input_->paused() && engine_->paused() && !engine_->quitRequested();
}

bool WindowedPlatform::SaveScreenshot(const std::string& path) {
    return renderer_->SaveScreenshot(path);
}

}  // namespace eng
