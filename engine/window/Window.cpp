/*
 * Opens an SDL window with an OpenGL context and settles on a multisampling level by trying.
 * Create asks Open for the wanted samples, retries with none if that fails, and replaces the
 * window through Drop if the renderer turns out to run on the processor. Only the final choice is
 * shown and stored in the Window, whose destructor then frees it.
 */
#include "engine/window/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/Gl.h"

namespace eng {

namespace {

// Either both handles are set or both are null, so testing the window alone tells whether Open
// succeeded.
struct Opened {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// The window starts hidden so that one dropped while choosing the mode is never seen (and sends no
// "hidden" event that would pause the game).
Opened Open(const WindowSettings& settings, int samples) {
    // SDL applies these attributes to windows and contexts created afterwards, so they are set
    // before SDL_CreateWindow; the reset clears what an earlier attempt asked for.
    SDL_GL_ResetAttributes();
#ifdef __EMSCRIPTEN__
    // WebGL2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN |
                         (settings.resizable ? SDL_WINDOW_RESIZABLE : 0);
    Opened o;
    o.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                settings.width, settings.height, flags);
    if (!o.window) return o;
    o.context = SDL_GL_CreateContext(o.window);
    // A window without a context is no use to the caller, so it is destroyed and reported as the
    // same failure as no window at all.
    if (!o.context) {
        SDL_DestroyWindow(o.window);
        o.window = nullptr;
    }
    return o;
}

// Drops a window that was not chosen, with any events it left in the queue.
void Drop(Opened& o) {
    // Read while the window still exists; the filter below needs the id after it is gone.
    const Uint32 id = SDL_GetWindowID(o.window);
    SDL_GL_DeleteContext(o.context);
    SDL_DestroyWindow(o.window);
    o = {};
    // Moves events still waiting in the system into SDL's queue, so that the filter sees them too.
    SDL_PumpEvents();
    SDL_Event events[64];
    int kept = 0;
    // Takes up to 64 window events out, packs those of other windows at the front of the array and
    // puts them back at the end of the queue. An error returns a negative count, which skips the
    // loop and adds nothing.
    const int n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; ++i)
        if (events[i].window.windowID != id) events[kept++] = events[i];
    if (kept > 0) SDL_PeepEvents(events, kept, SDL_ADDEVENT, 0, 0);
}

std::string RendererName() {
    // Needs a current context. A null answer becomes an empty name, which IsSoftwareRenderer does
    // not treat as software.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace

bool Window::IsSoftwareRenderer(std::string_view glRenderer) {
    std::string name(glRenderer);
    // Lower case lets the word list match whatever the driver's spelling: "Software Rasterizer"
    // matches "software". Taking unsigned char matters because tolower is undefined for negative
    // values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("No window: SDL video did not start ({})", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    int samples = std::max(0, settings.msaaSamples);
    Opened o = Open(settings, samples);
    // The assignment inside the call lowers samples itself, so the checks below and the stored
    // count reflect what was really requested last.
    if (!o.window && samples > 0) o = Open(settings, samples = 0);  // some drivers refuse multisampling
    if (!o.window) {
        Log::Error("No window: no OpenGL 3.3 core context ({})", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // RendererName asks the current context, so this has to come first.
    SDL_GL_MakeCurrent(o.window, o.context);
    w->renderer_ = RendererName();
    // A software renderer shades every sample on the processor: multisampling there costs more
    // than the frame is allowed to take.
    if (samples > 0 && IsSoftwareRenderer(w->renderer_)) {
        // The sample count is fixed when the window is created, so changing it means replacing
        // both window and context. The old pair goes before the new one is opened.
        Drop(o);
        o = Open(settings, samples = 0);
        if (!o.window) {
            Log::Error("No window: no OpenGL 3.3 core context without multisampling ({})", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
        SDL_GL_MakeCurrent(o.window, o.context);
    }
    w->window_ = o.window;
    w->context_ = o.context;
    w->samples_ = samples;
    SDL_ShowWindow(w->window_);
    // Adaptive vsync first, then plain vsync; without either the frame pacing is the loop's.
    w->vsync_ = settings.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    // With vsync off the interval is set to 0 explicitly instead of being left at the driver's
    // default.
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    const glm::ivec2 d = w->drawableSize();
    Log::Info("Window {}x{} ({}x{} pixels) on {}, {} samples, vsync {}", settings.width, settings.height, d.x,
              d.y, w->renderer_, w->samples_, w->vsync_ ? "on" : "off");
    return w;
}

Window::~Window() {
    // The context goes before the window it was created for.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Clamped to at least 1 each way, as size() is, because the pointer conversions between points and
// pixels divide by these values.
glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

void Window::Present() {
    // Shows the finished back buffer; with vsync on, this call may wait for the display.
    SDL_GL_SwapWindow(window_);
}

}  // namespace eng
