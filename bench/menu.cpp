// Cost of one frame of the menu: the real main scene (the arena with the player's fighter standing,
// the bot, the managers) with every menu widget over it. At 720x1280 under Mesa's software renderer
// (SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise), vsync off, the GPU finished each
// frame; and the same frame headless (game, physics, UI layout and batching, no GL).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>

#include <filesystem>

#include "bench/BenchWindow.h"
#include "content/MainScene.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/save/SaveFiles.h"
#include "engine/window/WindowedPlatform.h"
#include "src/ui/MenuCanvas.h"
#include "src/ui/ScreensManager.h"

namespace {

// The game as the program starts it, on a scratch save folder, with the menu up and warmed.
bool StartMenu(eng::Engine& engine) {
    const auto dir = std::filesystem::temp_directory_path() / "inkbrawl-bench-menu";
    std::filesystem::remove_all(dir);
    eng::SaveFiles::ResetForTests();
    eng::SaveFiles::SetFolder(dir);
    ink::RegisterContent();
    if (!ink::CheckGameData()) return false;
    ink::BuildMainScene();
    engine.Step();
    auto* screens = ink::ScreensManager::Instance();
    if (!screens->GetCurrentScreen<ink::MenuCanvas>()) screens->ShowScreen<ink::MenuCanvas>();
    for (int i = 0; i < 60; ++i) engine.Step();  // the show motion is over, uploads and caches warm
    auto* menu = screens->GetCurrentScreen<ink::MenuCanvas>();
    return menu && menu->IsActive();
}

void BM_MenuFrameGl720x1280(benchmark::State& state) {
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    auto platform = bench::StartWindow(engine, static_cast<int>(state.range(0)));
    if (!platform) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    if (!StartMenu(engine)) {
        state.SkipWithError("the menu did not come up");
        return;
    }
    for (auto _ : state) {
        engine.Step();
        glFinish();
    }
    const auto& s = platform->renderer().stats();
    state.counters["meshes"] = s.meshDraws;
    state.counters["overlayTris"] = s.overlayTriangles;
    const glm::ivec2 size = platform->window().drawableSize();
    state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y));
}
// The argument is the multisampling asked for (the window asks for 4; a software renderer gets none).
BENCHMARK(BM_MenuFrameGl720x1280)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MenuFrameHeadless(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    engine.AddSystem<eng::RenderSystem>();
    static_cast<eng::ScriptedInput*>(engine.inputSource())->SetScreenSize({720, 1280});
    if (!StartMenu(engine)) {
        state.SkipWithError("the menu did not come up");
        return;
    }
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_MenuFrameHeadless)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
