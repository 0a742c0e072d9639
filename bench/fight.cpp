// Cost of one frame of a fight at a phone's full size, 1080x1920, under Mesa's software renderer
// (SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise), vsync off, the GPU finished each
// frame: both fighters armed and walking, the fight camera framing them, hit flashes and shakes,
// the health panels, edge markers and the rest of the match screen over it. Self-play drives the
// match with its own finger, as a player would.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>

#include <filesystem>

#include "content/MainScene.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/save/SaveFiles.h"
#include "engine/window/SdlFinger.h"
#include "engine/window/WindowedPlatform.h"
#include "src/game/AutoPlayer.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"

namespace {

ink::Level* FightingLevel() {
    auto* levels = ink::LevelManager::InstanceIfCreated();
    ink::Level* level = levels ? levels->CurrentLevel() : nullptr;
    return level && level->MatchState() == ink::MatchStates::Match && level->Player() && level->Enemy() ? level
                                                                                                         : nullptr;
}

void BM_FightFrameGl1080x1920(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::Log::SetQuiet(true);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    eng::PlatformSettings settings;
    settings.window.width = 1080;
    settings.window.height = 1920;
    settings.window.vsync = false;
    settings.sound = false;
    auto platform = eng::WindowedPlatform::Start(engine, settings);
    if (!platform) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    engine.SetInputSource(std::make_unique<eng::SdlFinger>(platform->window()));
    const auto dir = std::filesystem::temp_directory_path() / "inkbrawl-bench-fight";
    std::filesystem::remove_all(dir);
    eng::SaveFiles::ResetForTests();
    eng::SaveFiles::SetFolder(dir);
    ink::RegisterContent();
    if (!ink::CheckGameData()) {
        state.SkipWithError("the game data is broken");
        return;
    }
    ink::BuildMainScene();
    engine.scene().CreateObject("AutoPlayer")->AddComponent<ink::AutoPlayer>()->report = [](const std::string&) {};
    // Into the fight, and a second of it so the camera has framed both.
    int frames = 0;
    while (!FightingLevel() && frames < 60 * 60) engine.Step(), ++frames;
    for (int i = 0; i < 60; ++i) engine.Step();
    if (!FightingLevel()) {
        state.SkipWithError("no fight came");
        return;
    }
    int measured = 0;
    for (auto _ : state) {
        engine.Step();
        glFinish();
        ++measured;
    }
    state.counters["frames"] = measured;
    const glm::ivec2 size = platform->window().drawableSize();
    state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y) + (FightingLevel() ? "" : ", fight over"));
}
BENCHMARK(BM_FightFrameGl1080x1920)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
