#pragma once
// Everything a windowed run adds to an engine: the window with its GL renderer, SDL input
// (mouse and touch as one pointer) and the sound device. The headless path uses none of it.
//
//   auto platform = eng::WindowedPlatform::Start(engine);   // null when no window can open
//   while (...) { platform->WaitWhilePaused(); engine.Step(); }
//   platform->SaveScreenshot("shot.png");
#include <memory>
#include <string>

#include "engine/window/Window.h"

namespace eng {

class Engine;
class GlBackend;
class RenderSystem;
class SdlInputSource;

struct PlatformSettings {
    WindowSettings window;
    bool sound = true;
};

class WindowedPlatform {
public:
    static std::unique_ptr<WindowedPlatform> Start(Engine& engine, const PlatformSettings& settings = {});
    ~WindowedPlatform();
    WindowedPlatform(const WindowedPlatform&) = delete;

    // While the app is paused (focus lost, minimised) no frames run: wait here for it to come back.
    void WaitWhilePaused();
    // The same without waiting, for a loop the browser drives: reads the events and says whether
    // the frame should be skipped.
    bool PausedAfterEvents();
    bool SaveScreenshot(const std::string& path);

    Window& window() { return *window_; }
    RenderSystem& renderer() { return *renderer_; }

private:
    WindowedPlatform() = default;
    Engine* engine_ = nullptr;
    std::unique_ptr<Window> window_;
    RenderSystem* renderer_ = nullptr;
    GlBackend* backend_ = nullptr;
    SdlInputSource* input_ = nullptr;
};

}  // namespace eng
