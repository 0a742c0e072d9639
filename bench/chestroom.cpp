// The chest room's first frame: the keys spent and the visit drawn, the room's popup made from its
// template with its nine tiles, its first show, and one frame of the game with it up (thread
// processor time; the target is at most 3 ms). Headless, with the real main scene.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "src/chestroom/BaseChestRoom.h"
#include "src/chestroom/ChestRoomScreen.h"
#include "src/economy/ShopManager.h"

namespace {

void BM_ChestRoomFirstFrame(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    bench::Saves saves("inkbrawl-bench-chestroom");
    int tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
        engine->AddSystem<eng::RenderSystem>();
        static_cast<eng::ScriptedInput*>(engine->inputSource())->SetScreenSize({720, 1280});
        if (!bench::StartGame()) {
            state.SkipWithError("the game did not start");
            return;
        }
        for (int i = 0; i < 60; ++i) engine->Step();  // the menu is up and warm
        ink::ShopManager::Instance()->AddCurrency({ink::CurrencyType::Keys, ink::BaseChestRoom::kEntryKeys});
        state.ResumeTiming();
        const double start = bench::ThreadCpuSeconds();
        ink::ChestRoomScreen* room = ink::BaseChestRoom::Instance()->OpenChestRoom(false);
        engine->Step();
        state.SetIterationTime(bench::ThreadCpuSeconds() - start);
        state.PauseTiming();
        if (!room) {
            state.SkipWithError("the chest room did not open");
            return;
        }
        tiles = static_cast<int>(room->chestRoomElements.size());
        ink::BaseChestRoom::Instance()->CloseChestRoom();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_ChestRoomFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
