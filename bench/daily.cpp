// The daily reward screen, headless:
//  - BM_DailyRewardScreenFirstFrame: the frame in which the screen comes up with the 14 authored days
//    laid out (their icons, texts and today's pulse) over the menu: the show itself and the first
//    engine frame after it, in this thread's processor time (cpu_ms; the target is at most 3 ms).
//    The very first show also builds the screen from its template (first_show_cpu_ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchGame.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "src/daily/DailyRewardManager.h"
#include "src/daily/DailyRewardScreen.h"
#include "src/ui/ScreensManager.h"

namespace {

using bench::Saves;
using bench::StartGame;
using bench::ThreadCpuSeconds;

constexpr float kFrame = 1.0f / 60.0f;

void BM_DailyRewardScreenFirstFrame(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    Saves saves("inkbrawl-bench-daily");
    eng::Random::Seed(1);
    auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
    if (!StartGame()) {
        state.SkipWithError("the game data does not load");
        return;
    }
    for (int i = 0; i < 60; ++i) engine->Step(kFrame);
    auto* screens = ink::ScreensManager::Instance();
    const auto& rewards = ink::DailyRewardManager::Instance()->gameData->rewards;
    if (rewards.size() < 14) {
        state.SkipWithError("the daily list holds fewer than 14 days");
        return;
    }
    double cpu = 0.0, first = -1.0;
    for (auto _ : state) {
        auto info = std::make_shared<ink::DailyRewardScreenInfo>();
        info->dailyRewardData = ink::DailyRewardData(rewards, 3);
        const double start = ThreadCpuSeconds();
        screens->ShowPopup<ink::DailyRewardScreen>(info);
        engine->Step(kFrame);
        const double spent = ThreadCpuSeconds() - start;
        if (first < 0.0) first = spent;
        cpu += spent;
        state.PauseTiming();
        auto* screen = screens->GetScreen<ink::DailyRewardScreen>();
        if (!screen || !screen->IsActive()) {
            state.SkipWithError("the daily reward screen did not come up");
            break;
        }
        screens->HidePopup<ink::DailyRewardScreen>();
        for (int i = 0; i < 30; ++i) engine->Step(kFrame);
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = state.iterations() ? 1e3 * cpu / static_cast<double>(state.iterations()) : 0.0;
    state.counters["first_show_cpu_ms"] = 1e3 * first;
}
BENCHMARK(BM_DailyRewardScreenFirstFrame)->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace
