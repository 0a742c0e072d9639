// Cost of the save-file package: setting 1,000 keys and writing the file to disk atomically (temporary
// file, fsync, rename, fsync of the folder), and the per-frame Flush when nothing changed.
//
// The folder is made under the current directory (the build folder), not /tmp, which is often a RAM
// disk where fsync costs nothing. INKBRAWL_BENCH_SAVE_DIR picks another place.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/save/SaveFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 1000;

class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("INKBRAWL_BENCH_SAVE_DIR");
        std::string pattern = ((base ? fs::path(base) : fs::current_path()) / "bench-save-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(path_);
    }
    ~BenchFolder() {
        eng::SaveFiles::ResetForTests();
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    bool Ok() const { return !path_.empty(); }

private:
    fs::path path_;
};

const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> result;
        for (int i = 0; i < kKeys; ++i) result.push_back("statistics_key_" + std::to_string(i));
        return result;
    }();
    return keys;
}

void SetAllKeys(int round) {
    for (int i = 0; i < kKeys; ++i) eng::SaveFiles::Save(Keys()[i], round * kKeys + i);
}

// The target: at most 10 ms per iteration.
void BM_SaveThousandKeysFlushed(benchmark::State& state) {
    BenchFolder folder;
    if (!folder.Ok()) return state.SkipWithError("cannot make the benchmark folder");
    int round = 0;
    SetAllKeys(round++);
    eng::SaveFiles::Flush();  // the first write also creates the folder; not what is measured
    for (auto _ : state) {
        SetAllKeys(round++);
        if (!eng::SaveFiles::Flush()) return state.SkipWithError("the flush failed");
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(eng::SaveFiles::PathOf()));
}
BENCHMARK(BM_SaveThousandKeysFlushed)->Unit(benchmark::kMillisecond)->UseRealTime();

// Setting the keys alone, all in memory.
void BM_SetThousandKeys(benchmark::State& state) {
    BenchFolder folder;
    if (!folder.Ok()) return state.SkipWithError("cannot make the benchmark folder");
    int round = 0;
    for (auto _ : state) SetAllKeys(round++);
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_SetThousandKeys)->Unit(benchmark::kMicrosecond);

// What the end of every frame costs when no value changed.
void BM_FlushWithNothingChanged(benchmark::State& state) {
    BenchFolder folder;
    if (!folder.Ok()) return state.SkipWithError("cannot make the benchmark folder");
    for (const char* file : {"default.save", "IdleData.save", "SkinsPlayerData.save"}) {
        eng::SaveFiles::Save("k", 1, file);
    }
    eng::SaveFiles::Flush();
    for (auto _ : state) benchmark::DoNotOptimize(eng::SaveFiles::Flush());
}
BENCHMARK(BM_FlushWithNothingChanged);

}  // namespace

// How the flush grows with the file: one key changed in a file of 10, 1,000 or 100,000 keys, the
// whole file written again. The time per byte should stay flat.
void BM_FlushGrowth(benchmark::State& state) {
    BenchFolder folder;
    if (!folder.Ok()) return state.SkipWithError("cannot make the benchmark folder");
    const auto keys = static_cast<int>(state.range(0));
    for (int i = 0; i < keys; ++i) eng::SaveFiles::Save("statistics_key_" + std::to_string(i), i);
    eng::SaveFiles::Flush();
    int round = 0;
    for (auto _ : state) {
        eng::SaveFiles::Save("statistics_key_0", ++round);
        if (!eng::SaveFiles::Flush()) return state.SkipWithError("the flush failed");
    }
    const auto bytes = static_cast<double>(fs::file_size(eng::SaveFiles::PathOf()));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["file_bytes"] = bytes;
}
BENCHMARK(BM_FlushGrowth)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
