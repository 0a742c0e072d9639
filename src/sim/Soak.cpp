/*
 * Soaks the game by replaying it in one save folder until the time is up. SoakMain reads the
 * options, then each pass of its loop forks a child that runs PlayGame, waits for it to end or
 * kills it, and hands the folder to CheckSaveFolder. The ledger found by one check becomes the
 * baseline of the next, so a loss between two runs shows. Parent and child share nothing but the
 * save folder, the log and the exit status, and the child must be reaped before the folder is
 * read.
 */
#include "src/sim/Soak.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Random.h"
#include "engine/save/SaveFiles.h"
#include "src/core/SelfPlayTap.h"
#include "src/game/AutoPlayer.h"
#include "src/sim/SoakCheck.h"

namespace ink::sim {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kUsage =
    "usage: inkbrawl-soak MINUTES [--seed N] [--save-dir DIR]\n"
    "Plays the game headless for MINUTES of real time over many simulated days, killing it at random\n"
    "moments and starting it again; after every stop it checks that every save file loads and that\n"
    "the coin ledger holds. Prints one line: matches, kills, restarts, faults.\n"
    "  --seed N        the run's seed (default 1)\n"
    "  --save-dir DIR  the save folder, kept afterwards (default: a temporary one, kept on a fault)\n"
    "Exit status: 0 with no fault, 1 on a fault, 2 on a bad command line.\n";

// The defaults stand for options not given; an empty saveDir makes SoakMain choose a temporary
// folder that it may delete itself.
struct SoakOptions {
    double minutes = 0.0;
    std::uint64_t seed = 1;
    std::string saveDir;
};

// The game, as a launch of the program plays it headless with self-play; never returns.
[[noreturn]] void PlayGame(const SoakHooks& hooks, const fs::path& folder, const fs::path& log,
                           std::uint64_t seed, eng::DateTime date, long frames) {
    // The game's own output goes to the soak's log, so the summary stays one line.
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // If the log does not open, the game still runs and writes to the streams inherited from the
    // parent.
    if (fd >= 0) {
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    eng::Log::SetQuiet(true);
    eng::SaveFiles::SetFolder(folder);
    eng::LocalClock::SetOverride(date);
    eng::Random::Seed(seed);
    SelfPlayTap::Seed(seed);  // self-play throws its own dice
    int code = 0;
    {
        // The block ends the engine's life before the final flush, so whatever its destructor
        // prints still reaches the log.
        eng::Engine engine(std::make_unique<eng::ManualClock>());
        if (!hooks.startGame()) _exit(1);
        auto* player = engine.scene().CreateObject("AutoPlayer")->AddComponent<AutoPlayer>();
        player->report = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
        // A step is always 1/60 s of game time however long it takes, so 3600 frames make one game
        // minute and a sitting can pass much faster than real time.
        for (long i = 0; i < frames && !engine.quitRequested(); ++i) {
            engine.Step(1.0f / 60.0f);
            // The local clock follows game time, a second at a time.
            if (i % 60 == 59) eng::LocalClock::Advance(1);
        }
        engine.Quit();
        // Status 3 tells the parent that the saves could not be written; a start that failed gives
        // 1. The parent counts either as a fault.
        if (!eng::SaveFiles::Flush()) code = 3;
    }
    // _exit does not flush stdio, so it is done by hand here. _exit also skips the exit handlers
    // and static destructors the child inherited from the parent's process image.
    std::fflush(nullptr);
    _exit(code);
}

// The whole text must be the number: "12x" fails because parsing stops at the x, and an empty or
// out-of-range text fails too.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

int BadInput(const std::string& message) {
    std::fprintf(stderr, "inkbrawl-soak: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Without a previous ledger the check makes no comparison over time; just the match count is taken
// from it.
std::int64_t Battles(const fs::path& folder) {
    return CheckSaveFolder(folder, std::nullopt).ledger.battles;
}

}  // namespace

int SoakMain(int argc, char** argv, const SoakHooks& hooks) {
    SoakOptions o;
    bool haveMinutes = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--seed" || a == "--save-dir") {
            if (i + 1 >= argc) return BadInput(a + " needs a value");
            const std::string v = argv[++i];
            if (a == "--seed" && !ParseNumber(v, o.seed))
                return BadInput("--seed must be a whole number, not \"" + v + "\"");
            if (a == "--save-dir") o.saveDir = v;
            continue;
        }
        // Written as !(minutes > 0.0) so that "nan", which from_chars accepts, is refused as well;
        // "inf" falls to the upper limit of 10080 minutes. A second bare argument is also refused
        // here.
        if (haveMinutes || !ParseNumber(a, o.minutes) || !(o.minutes > 0.0) || o.minutes > 7 * 24 * 60)
            return BadInput("MINUTES must be a number above 0 (at most a week), not \"" + a + "\"");
        haveMinutes = true;
    }
    if (!haveMinutes) return BadInput("how many minutes?");

    const bool ownFolder = o.saveDir.empty();
    const fs::path folder = ownFolder ? fs::temp_directory_path() / fmt::format("inkbrawl-soak-{}", getpid())
                                      : fs::path(o.saveDir);
    std::error_code ec;
    // A process id can come round again, so leftovers under the same name are cleared first. A
    // folder given with --save-dir is not emptied: its saves carry on into this soak. The error
    // checked below is the one from create_directories, which overwrites ec.
    if (ownFolder) fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "inkbrawl-soak: cannot make the save folder %s: %s\n", folder.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // For a save folder /tmp/run the log is /tmp/run-game.log, beside the folder, so it outlives a
    // removal of the folder and is removed separately.
    const fs::path log = folder.parent_path() / (folder.filename().string() + "-game.log");
    fs::remove(log, ec);

    // Sitting length, kill delay and the gap between sittings are drawn from this one generator,
    // so adding or reordering a draw changes the runs a given seed produces. Kills are timed in
    // real seconds, so the frame they hit still varies.
    std::mt19937_64 random(o.seed);
    auto uniform = [&random](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(o.minutes * 60.0));
    eng::DateTime date = *eng::DateTime::TryMake(2027, 1, 4, 9, 0);
    const eng::DateTime firstDate = date;
    std::optional<LedgerState> last;
    long runs = 0, kills = 0, faults = 0;
    // Text still buffered at a fork would be copied into the child and written a second time by
    // its own flush.
    std::fflush(nullptr);
    // The deadline is tested between runs only, so the last run is played out and checked even
    // when it passes the limit.
    while (Clock::now() < deadline) {
        ++runs;
        // Gives each run its own seed that can be worked out again: with --seed 1, run 1 gets
        // 1000004 and run 2 gets 1000005, while --seed 2 starts at 2000007.
        const std::uint64_t seed = o.seed * 1000003u + static_cast<std::uint64_t>(runs);
        // A sitting of half a minute to four minutes of game time, unless the kill comes first: some
        // end by themselves and quit as the program does.
        const long frames = static_cast<long>(uniform(30.0, 240.0) * 60.0);
        const double killAfter = uniform(0.02, 2.5);  // real seconds
        const pid_t pid = fork();
        // The child never comes back from this call, so everything below is the parent's work.
        if (pid == 0) PlayGame(hooks, folder, log, seed, date, frames);
        if (pid < 0) {
            std::fprintf(stderr, "inkbrawl-soak: cannot start the game: %s\n", std::strerror(errno));
            ++faults;
            break;
        }
        const auto started = Clock::now();
        int status = 0;
        bool exited = false;
        // waitpid with WNOHANG returns 0 while the child runs, so the loop polls about every 2 ms
        // until the child is reaped or its time is up.
        while (!exited && std::chrono::duration<double>(Clock::now() - started).count() < killAfter) {
            exited = waitpid(pid, &status, WNOHANG) == pid;
            if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!exited) {
            // A child that ended just after the last poll also lands here and counts as a kill.
            // Until it is reaped its pid stays taken, so the signal cannot reach another process.
            kill(pid, SIGKILL);
            // Waits for the death itself: the folder may be read only once no process writes to
            // it.
            waitpid(pid, &status, 0);
            ++kills;
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++faults;
            std::fprintf(stderr, "soak: fault in run %ld: the game %s (see %s)\n", runs,
                         WIFSIGNALED(status)
                             ? fmt::format("died of signal {}", WTERMSIG(status)).c_str()
                             : fmt::format("exited with status {}", WEXITSTATUS(status)).c_str(),
                         log.c_str());
        }
        const SoakCheckResult check = CheckSaveFolder(folder, last);
        for (const std::string& fault : check.faults)
            std::fprintf(stderr, "soak: fault after run %ld (%s after %.2f s): %s\n", runs,
                         exited ? "it ended" : "killed", killAfter, fault.c_str());
        faults += static_cast<long>(check.faults.size());
        // The baseline moves on after each run, so the next check compares with the newest state
        // and not with the first.
        last = check.ledger;
        if (!check.faults.empty()) break;  // the folder is kept as it is for whoever looks into it
        // The next sitting comes one to twenty hours later: over a soak, many days go by.
        date = date.AddSeconds(static_cast<std::int64_t>(uniform(1.0, 20.0) * 3600.0));
    }
    // Whole days only: 60 hours of simulated time print as 2.
    const long days = static_cast<long>((date.SecondsSinceMin() - firstDate.SecondsSinceMin()) /
                                        eng::DateTime::kSecondsPerDay);
    std::printf("soak: matches=%lld kills=%ld restarts=%ld faults=%ld days=%ld\n",
                static_cast<long long>(Battles(folder)), kills, runs > 0 ? runs - 1 : 0, faults, days);
    if (faults > 0) {
        std::printf("soak: the save folder is kept in %s, the game's output in %s\n", folder.c_str(),
                    log.c_str());
        return 1;
    }
    // Just a temporary folder after a faultless soak is removed; one named by the user stays, with
    // its log.
    if (ownFolder) {
        fs::remove_all(folder, ec);
        fs::remove(log, ec);
    }
    return 0;
}

}  // namespace ink::sim
