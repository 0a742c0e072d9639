// Cost of one frame of the render demo at 720x1280 under Mesa's software renderer (SDL's offscreen
// driver unless SDL_VIDEODRIVER says otherwise): the whole engine frame, with the scene gathered,
// drawn with OpenGL, the overlay on top, and the GPU finished. Vsync is off so the wait is not counted.
// Also the CPU side alone (gathering the frame, headless), and the sprites drawn at start.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>

#include "bench/BenchWindow.h"
#include "content/demos/RenderDemo.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/CodeSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/WindowedPlatform.h"

namespace {

void BM_DemoFrameGl720x1280(benchmark::State& state) {
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    auto platform = bench::StartWindow(engine);
    if (!platform) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    ink::BuildRenderDemo(engine.scene());
    for (int i = 0; i < 10; ++i) engine.Step();  // uploads and caches warm
    for (auto _ : state) {
        engine.Step();
        glFinish();
    }
    const auto& s = platform->renderer().stats();
    state.counters["meshes"] = s.meshDraws;
    state.counters["particles"] = s.particles;
    state.counters["overlayTris"] = s.overlayTriangles;
    const glm::ivec2 size = platform->window().drawableSize();
    state.counters["samples"] = platform->window().samples();
    state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y) + " " +
                   platform->window().renderer());
}
// The window's own choice of multisampling: 4x on a GPU, none on a software renderer.
BENCHMARK(BM_DemoFrameGl720x1280)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DemoFrameHeadless(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    engine.AddSystem<eng::RenderSystem>();
    static_cast<eng::ScriptedInput*>(engine.inputSource())->SetScreenSize({720, 1280});
    ink::BuildRenderDemo(engine.scene());
    for (int i = 0; i < 10; ++i) engine.Step();
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_DemoFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_DrawAllSprites(benchmark::State& state) {
    for (auto _ : state) {
        eng::TextureStore::Clear();
        eng::CodeSprites::CreateAll();
    }
    eng::TextureStore::Clear();
}
BENCHMARK(BM_DrawAllSprites)->Unit(benchmark::kMillisecond);

}  // namespace
