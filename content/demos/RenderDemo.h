#pragma once
// The rendering demo (inkbrawl --render-demo): the arena platform over its abyss, two fighters with
// soft shadows, a drawn tube weapon, a line that follows the pointer, sparkles, and an overlay of
// panels, texts and a button that counts its clicks.
#include <string>

#include "content/demos/RenderDemoController.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

namespace ink {

struct RenderDemoOptions {
    bool headless = false;
    long frames = -1;        // -1: until the window closes (headless: 300)
    std::string screenshot;  // PNG of the last frame
    int width = 540;         // window points
    int height = 960;
    bool sound = true;
};

struct RenderDemoScene {
    eng::Camera* camera = nullptr;
    RenderDemoController* controller = nullptr;
};

// Builds the demo into the running engine's scene.
RenderDemoScene BuildRenderDemo(eng::Scene& scene);
// Makes an engine (and, unless headless, the window), runs the demo, writes the screenshot.
// Returns the exit code: 1 when the window or the screenshot could not be made.
int RunRenderDemo(const RenderDemoOptions& options);

}  // namespace ink
