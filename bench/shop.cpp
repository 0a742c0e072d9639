// The shop: the processor time of its first frame (the screen made from its template with every
// tile, its first show, and one frame of the game with it up), and putting a skin on the player's
// fighter (the model cloned and its pieces moved onto the fighter's parts). Headless, with the real
// main scene; the skins' icons are painted when the game starts, not here.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "src/skins/SkinsHandler.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/shop/ShopController.h"

namespace {

std::unique_ptr<eng::Engine> StartedGame() {
    auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
    engine->AddSystem<eng::RenderSystem>();
    static_cast<eng::ScriptedInput*>(engine->inputSource())->SetScreenSize({720, 1280});
    if (!bench::StartGame()) return nullptr;
    for (int i = 0; i < 60; ++i) engine->Step();  // the menu is up and warm
    return engine;
}

void BM_ShopFirstFrame(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    bench::Saves saves("inkbrawl-bench-shop");
    int tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<eng::Engine> engine = StartedGame();
        if (!engine) {
            state.SkipWithError("the game did not start");
            return;
        }
        state.ResumeTiming();
        const double start = bench::ThreadCpuSeconds();
        auto* shop = ink::ScreensManager::Instance()->ShowScreen<ink::ShopController>();
        engine->Step();
        state.SetIterationTime(bench::ThreadCpuSeconds() - start);
        state.PauseTiming();
        tiles = 0;
        for (const auto& section : shop->allShopButtons) tiles += static_cast<int>(section.size());
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_ShopFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_SkinAttach(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    bench::Saves saves("inkbrawl-bench-skin");
    std::unique_ptr<eng::Engine> engine = StartedGame();
    ink::Level* level = engine ? ink::LevelManager::Instance()->CurrentLevel() : nullptr;
    ink::PlayerCharacter* player = level ? level->Player() : nullptr;
    if (!player) {
        state.SkipWithError("no player fighter");
        return;
    }
    const auto& skins = ink::SkinsHandler::Instance()->AllSkins();
    std::size_t i = 0;
    for (auto _ : state) {
        player->SetSkin(*skins[i++ % skins.size()]);
        if (i % 64 == 0) {
            state.PauseTiming();
            engine->Step();  // the pieces taken off are destroyed at the end of a frame
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SkinAttach)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
