// The first start of a process, as a player has it (bench_match's BM_StartUpToMenu is the mean of ten
// starts in one process, where the music and the pictures are already made).
//  - BM_FirstStartToMenu: each run starts this program afresh (fork and exec), which registers the
//    content, checks the data, builds the main scene and runs the first frame, in the menu, and then
//    says over a pipe that it is done. Timed from the fork to that moment: the program's loading and
//    static set-up, and the start with its music and pictures made from nothing. Counters: the child's
//    main thread CPU time and its whole CPU time (worker threads too) to that moment. The files come
//    from the page cache, so this is the start of a program that ran a moment ago.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "bench/BenchGame.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/save/SaveFiles.h"
#include "src/game/GameManager.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildFlag = "--first-start-child";

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct Report {
    int ok = 0;
    double done = 0.0;  // CLOCK_MONOTONIC, shared with the parent
    double mainCpu = 0.0;
    double processCpu = 0.0;
};

// The child: the start as bench_match's BM_StartUpToMenu does it, once.
[[noreturn]] void Child(int fd, const char* saveFolder) {
    eng::Log::SetQuiet(true);
    eng::SaveFiles::SetFolder(saveFolder);
    Report report;
    auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
    if (bench::StartGame()) {
        engine->Step(1.0f / 60.0f);
        report.ok = ink::GameManager::Instance()->GameState() == ink::GameStates::Menu ? 1 : 0;
    }
    report.done = Seconds(CLOCK_MONOTONIC);
    report.mainCpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
    report.processCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const bool sent = write(fd, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
    // No tear-down: what happens after the first frame is not the start's.
    _exit(sent ? 0 : 1);
}

void BM_FirstStartToMenu(benchmark::State& state) {
    const fs::path saves =
        fs::temp_directory_path() / ("inkbrawl-bench-first-start-" + std::to_string(getpid()));
    double mainCpu = 0.0, processCpu = 0.0;
    for (auto _ : state) {
        fs::remove_all(saves);
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const double start = Seconds(CLOCK_MONOTONIC);
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            const std::string folder = saves.string();
            execl("/proc/self/exe", "bench_startup", kChildFlag, fd.c_str(), folder.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        Report report;
        ssize_t got = 0;
        if (pid > 0) {
            do got = read(pipeFds[0], &report, sizeof report);
            while (got < 0 && errno == EINTR);
        }
        close(pipeFds[0]);
        int status = 0;
        if (pid > 0) waitpid(pid, &status, 0);
        if (got != static_cast<ssize_t>(sizeof report) || !report.ok) {
            state.SkipWithError("the child did not reach the menu");
            break;
        }
        state.SetIterationTime(report.done - start);
        mainCpu += report.mainCpu;
        processCpu += report.processCpu;
    }
    fs::remove_all(saves);
    state.counters["main_cpu_ms"] = benchmark::Counter(1e3 * mainCpu, benchmark::Counter::kAvgIterations);
    state.counters["all_cpu_ms"] = benchmark::Counter(1e3 * processCpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstStartToMenu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == kChildFlag) Child(std::atoi(argv[2]), argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
