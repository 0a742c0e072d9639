/*
 * Spreads the matches over forked processes and gathers the results through shared memory. The
 * parent maps a SharedTable before forking, so the workers see the same counters and result slots;
 * a worker takes the next free index, plays it and fills the slot of that index until none are
 * left. The parent plays nothing itself: it polls the workers, shows progress, keeps the first
 * failure and copies the results out before the table is unmapped. Slots go by index, so the order
 * in which workers finish does not matter.
 */
#include "src/sim/SimWorkers.h"

#include <fmt/format.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"

namespace ink::sim {

namespace {

// Fixes the size of the playing array in the shared block. RunMatches caps the workers to it, so a
// worker's number is a valid index.
constexpr int kMaxWorkers = 1024;  // as --jobs allows

// next is the first index not yet handed out and ends above the total, as each worker that finds
// no match left still adds one. done only feeds the progress line.
struct SharedHeader {
    std::atomic<long> next{0};
    std::atomic<long> done{0};
    std::atomic<long> playing[kMaxWorkers];  // the match each worker is on, so one that dies is named with it
};
// An atomic built on a lock may keep that lock in the process's own memory, where it would not
// guard a mapping shared with others.
static_assert(std::atomic<long>::is_always_lock_free, "the counters are shared between processes");

// The shared block: the header, then one result per match.
class SharedTable {
public:
    // Must be built before the forks: MAP_SHARED then lets parent and workers see each other's
    // writes, where a private mapping would give each its own copy. If mmap fails, base_ stays
    // null, and header() and results() must not be used.
    explicit SharedTable(long matches)
        : bytes_(sizeof(SharedHeader) + sizeof(MatchResult) * static_cast<std::size_t>(matches)) {
        void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        base_ = p;
        auto* header = new (base_) SharedHeader();
        // -1 says that no match was taken yet, so a worker that dies before its first is reported
        // without one.
        for (auto& at : header->playing) at = -1;
        // Slots start as NotRun, which is how RunMatches finds a match that nobody completed.
        for (long i = 0; i < matches; ++i) new (&results()[i]) MatchResult();
    }
    // Runs in the parent only, because the workers leave through _exit.
    ~SharedTable() {
        if (base_) munmap(base_, bytes_);
    }
    // A copy would unmap the same block a second time.
    SharedTable(const SharedTable&) = delete;
    bool ok() const { return base_ != nullptr; }
    SharedHeader& header() { return *static_cast<SharedHeader*>(base_); }
    MatchResult* results() {
        return reinterpret_cast<MatchResult*>(static_cast<char*>(base_) + sizeof(SharedHeader));
    }

private:
    std::size_t bytes_;
    void* base_ = nullptr;
};

// Processor time of every worker waited for so far.
double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

std::string Describe(const MatchSetup& s) {
    return fmt::format("{} against {}, accuracy {:.2f}-{:.2f}, force {}, speed {}", s.level, ToString(s.bot),
                       s.accuracy.lo, s.accuracy.hi, s.force, s.speed);
}

// The whole life of a child process. It must not return, or the child would go on in RunMatches
// and fork workers of its own.
[[noreturn]] void WorkerMain(SharedTable& table, long total, const SimConfig& config,
                             const std::vector<MatchSetup>& combinations, const GameHooks& hooks,
                             const std::filesystem::path& folder, std::atomic<long>& playing) {
    eng::Log::SetQuiet(true);
    // The workers share the cores among them: a second solver thread each would only compete
    // (and a lone worker, the speed-up's measure, plays as each of many does).
    eng::PhysicsSystem::SetDefaultSolverThreads(1);
    while (true) {
        // The atomic add gives an index to exactly one worker. Taking matches one at a time evens
        // out the load, as a worker with short matches simply takes more.
        const long index = table.header().next.fetch_add(1);
        if (index >= total) break;
        playing = index;
        const MatchSetup& setup = combinations[static_cast<std::size_t>(index / config.matches)];
        // MatchResult holds plain values only, so the copy in shared memory has no pointers into
        // this process.
        table.results()[index] = RunMatch(setup, MatchSeed(config.seed, static_cast<std::uint64_t>(index)),
                                          config.maxSeconds, hooks, folder);
        table.header().done.fetch_add(1);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    // _exit flushes no streams and skips the exit handlers and static destructors inherited from
    // the parent, so buffered output is written out first.
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace

RunReport RunMatches(const SimConfig& config, const std::vector<MatchSetup>& combinations,
                     const GameHooks& hooks) {
    RunReport report;
    const long total = static_cast<long>(combinations.size()) * config.matches;
    SharedTable table(total);
    if (!table.ok()) {
        report.failure = fmt::format("no shared memory for {} results: {}", total, std::strerror(errno));
        return report;
    }
    // More workers than matches would find nothing to do: 8 jobs for 5 matches start 5.
    const int jobs = static_cast<int>(std::min<long>(std::min(config.jobs, kMaxWorkers), total));
    // The children's total runs on through the life of the process, so the difference is needed to
    // keep an earlier run, such as the first of --speedup, out of this one.
    const double cpuBefore = ChildrenCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const std::filesystem::path tmp = std::filesystem::temp_directory_path();
    std::vector<pid_t> workers;
    std::vector<std::filesystem::path> folders;
    // Text still buffered at a fork is copied into the child and would be printed again when the
    // child flushes.
    std::fflush(nullptr);
    for (int w = 0; w < jobs; ++w) {
        // Named in the parent, with the parent's pid, so the parent knows which folders to remove.
        // One folder per worker keeps their saves apart.
        const std::filesystem::path folder = tmp / fmt::format("inkbrawl-sim-{}-{}", getpid(), w);
        folders.push_back(folder);
        const pid_t pid = fork();
        if (pid == 0)
            WorkerMain(table, total, config, combinations, hooks, folder, table.header().playing[w]);
        // Starts no more workers, but those already running play on and are still waited for
        // below.
        if (pid < 0) {
            report.failure = fmt::format("could not start worker {}: {}", w + 1, std::strerror(errno));
            break;
        }
        workers.push_back(pid);
    }

    const bool tty = isatty(STDERR_FILENO);
    long lastShown = -1;
    auto progress = [&](bool final) {
        const long done = table.header().done.load();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double rate = seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0;
        // With 300 of 1200 matches done in 30 seconds, the rate is 10 a second and 90 seconds are
        // left.
        const double left = rate > 0.0 ? static_cast<double>(total - done) / rate : 0.0;
        if (config.quiet) return;
        // On a terminal the line is redrawn in place; in a log, a line at each tenth.
        if (!tty && !final && done * 10 / std::max(1L, total) == lastShown * 10 / std::max(1L, total)) return;
        // Keeps the final call from repeating a line already written for the same count.
        if (!tty && done == lastShown) return;
        lastShown = done;
        // Until the first match is in there is no rate to tell the time left by.
        const std::string eta =
            done > 0 ? fmt::format("{:.0f} s left", left) : std::string("time left not known yet");
        const std::string line =
            fmt::format("sim: {}/{} matches, {:.1f} matches/s, {}", done, total, rate, eta);
        // Padded, so that a shorter line redrawn in place leaves nothing of the longer one behind.
        std::fprintf(stderr, tty ? "\r%-72s%s" : "%s%s", line.c_str(), tty && !final ? "" : "\n");
        std::fflush(stderr);
    };

    std::size_t running = workers.size();
    std::vector<bool> finished(workers.size(), false);
    while (running > 0) {
        for (std::size_t w = 0; w < workers.size(); ++w) {
            if (finished[w]) continue;
            int status = 0;
            // WNOHANG returns 0 at once for a worker that still runs. Any other answer ends the
            // watch on it, and an error from waitpid counts as an unclean end.
            const pid_t got = waitpid(workers[w], &status, WNOHANG);
            if (got == 0) continue;
            finished[w] = true;
            --running;
            const bool clean = got == workers[w] && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            // Only the first failure is kept. The other workers go on with the remaining indices,
            // but nobody replays the lost match, as next has already moved past it.
            if (clean || !report.failure.empty()) continue;
            const long index = table.header().playing[w].load();
            const std::string how = WIFSIGNALED(status)
                                        ? fmt::format("was killed by signal {}", WTERMSIG(status))
                                        : fmt::format("exited with status {}", WEXITSTATUS(status));
            report.failure =
                index >= 0 && index < total
                    ? fmt::format("worker {} {} during match {} ({}, seed {})", w + 1, how, index,
                                  Describe(combinations[static_cast<std::size_t>(index / config.matches)]),
                                  MatchSeed(config.seed, static_cast<std::uint64_t>(index)))
                    : fmt::format("worker {} {}", w + 1, how);
        }
        if (running > 0) {
            progress(false);
            // Keeps the polling cheap; the measured wall time can be longer by about this pause.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    progress(true);
    // A worker that died left its match's save folder behind.
    for (const auto& folder : folders) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Read only now, because a child's processor time is added when it has been waited for.
    report.cpuSeconds = ChildrenCpuSeconds() - cpuBefore;
    // Copied because the shared block is unmapped when this function returns.
    report.results.assign(table.results(), table.results() + total);
    // Searched only without an earlier failure, whose message already names the cause.
    if (report.failure.empty())
        for (long i = 0; i < total; ++i)
            if (report.results[static_cast<std::size_t>(i)].outcome == MatchOutcome::NotRun) {
                report.failure = fmt::format("match {} was never played", i);
                break;
            }
    return report;
}

}  // namespace ink::sim
