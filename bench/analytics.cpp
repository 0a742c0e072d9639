// Cost on the main thread of reporting one analytics event as the ad funnel does (four values),
// the call the game makes in the middle of a frame; the writing happens later, at the frame's end.
// Target: at most 2 us per event.
#include "engine/platform/Analytics.h"

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/save/SaveFiles.h"

namespace {

void BM_ReportAdEvent(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    const auto folder = std::filesystem::temp_directory_path() / "inkbrawl-bench-analytics";
    eng::SaveFiles::SetFolder(folder);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    const std::string placement;
    long n = 0;
    for (auto _ : state) {
        eng::Analytics::ReportEvent(
            "video_ads_watch",
            {{"ad_type", "Rewarded"}, {"placement", placement}, {"result", "watched"}, {"connection", true}});
        if (++n % 4096 == 0) {
            state.PauseTiming();
            eng::Analytics::ResetForTests();
            state.ResumeTiming();
        }
    }
    eng::Analytics::ResetForTests();
    eng::SaveFiles::ResetForTests();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReportAdEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
