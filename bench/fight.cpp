// Cost of one frame of a fight at a phone's full size, 1080x1920, under Mesa's software renderer
// (SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise), vsync off, the GPU finished each
// frame: both fighters armed and walking, the fight camera framing them, hit flashes and shakes,
// the health panels, edge markers and the rest of the match screen over it. Self-play drives the
// match with its own finger, as a player would.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchWindow.h"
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
    return level && level->IsFightOn() ? level : nullptr;
}

// The engine and its window, in a fight: the game from its start with self-play, into a match and
// a second of it so the camera has framed both fighters.
struct Fight {
    eng::Engine engine{std::make_unique<eng::ManualClock>()};
    std::unique_ptr<eng::WindowedPlatform> platform;

    bool Start(benchmark::State& state) {
        platform = bench::StartWindow(engine, -1, 1080, 1920);
        if (!platform) {
            state.SkipWithError("no OpenGL window");
            return false;
        }
        engine.SetInputSource(std::make_unique<eng::SdlFinger>(platform->window()));
        const auto dir = std::filesystem::temp_directory_path() / "inkbrawl-bench-fight";
        std::filesystem::remove_all(dir);
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(dir);
        ink::RegisterContent();
        if (!ink::CheckGameData()) {
            state.SkipWithError("the game data is broken");
            return false;
        }
        ink::BuildMainScene();
        engine.scene().CreateObject("AutoPlayer")->AddComponent<ink::AutoPlayer>()->report =
            [](const std::string&) {};
        if (!StepToFight()) {
            state.SkipWithError("no fight came");
            return false;
        }
        for (int i = 0; i < 60; ++i) engine.Step();
        return true;
    }
    // Self-play goes on through the result screens into the next match.
    bool StepToFight() {
        for (int frames = 0; !FightingLevel() && frames < 60 * 60; ++frames) engine.Step();
        return FightingLevel() != nullptr;
    }
    std::string Label() const {
        const glm::ivec2 size = platform->window().drawableSize();
        return std::to_string(size.x) + "x" + std::to_string(size.y);
    }
};

// 300 frames from a second into the first fight, whatever comes in them: in this build the fight
// ends among them and its result screens make up the rest.
void BM_FightFrameGl1080x1920(benchmark::State& state) {
    Fight fight;
    if (!fight.Start(state)) return;
    int measured = 0;
    for (auto _ : state) {
        fight.engine.Step();
        glFinish();
        ++measured;
    }
    state.counters["frames"] = measured;
    state.SetLabel(fight.Label() + (FightingLevel() ? "" : ", fight over"));
}
BENCHMARK(BM_FightFrameGl1080x1920)->Unit(benchmark::kMillisecond)->Iterations(300);

// Fight frames only: the time (wall, manual) is that of frames drawn while both fighters are in
// the match; between fights self-play plays on through the results untimed. CPU time counts all.
void BM_FightOnlyFrameGl1080x1920(benchmark::State& state) {
    Fight fight;
    if (!fight.Start(state)) return;
    for (auto _ : state) {
        if (!FightingLevel() && !fight.StepToFight()) {
            state.SkipWithError("no further fight came");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        fight.engine.Step();
        glFinish();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetLabel(fight.Label());
}
BENCHMARK(BM_FightOnlyFrameGl1080x1920)->Unit(benchmark::kMillisecond)->Iterations(300)->UseManualTime();

}  // namespace
