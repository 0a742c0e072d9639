#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (functions loaded by libepoxy; in the
// browser a WebGL2 context, OpenGL ES 3.0, on the page's canvas),
// high-DPI aware, resizable, vsync when the driver offers it, 4x multisampling on a GPU that takes
// it (none on a software renderer, where it would cost more than the whole frame).
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/RenderSurface.h"

struct SDL_Window;

namespace eng {

struct WindowSettings {
    std::string title = "Inkbrawl";
    int width = 540;  // portrait, in window points
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    int msaaSamples = 4;  // asked of a GPU; a software renderer gets none
};

class Window final : public RenderSurface {
public:
    // Null (with the reason logged) when there is no display or no GL 3.3.
    static std::unique_ptr<Window> Create(const WindowSettings& settings = {});
    ~Window() override;
    Window(const Window&) = delete;

    glm::ivec2 drawableSize() const override;  // pixels
    glm::ivec2 size() const;                   // window points (smaller on high-DPI screens)
    void Present() override;
    SDL_Window* handle() const { return window_; }
    bool vsync() const { return vsync_; }
    int samples() const { return samples_; }
    const std::string& renderer() const { return renderer_; }  // GL_RENDERER
    // Whether a GL_RENDERER string names a renderer that runs on the processor.
    static bool IsSoftwareRenderer(std::string_view glRenderer);

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    int samples_ = 0;
    std::string renderer_;
};

}  // namespace eng
