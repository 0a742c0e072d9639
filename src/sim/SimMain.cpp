/*
 * Runs the simulator from its arguments to its exit status. Content is loaded first and the
 * upgrade cards set the limits, since parsing needs both; RunMatches then plays, and Tabulate and
 * FormatTable make the text. Only the help and the table go to standard output, while messages,
 * timings and progress go to standard error, so the table can be piped. A failed run returns
 * before printing a table, but matches that merely ended in an error leave the table printed and
 * give status 1.
 */
#include "src/sim/SimMain.h"

#include <cstdio>
#include <thread>

#include "engine/log/Log.h"
#include "src/game/DataAssets.h"
#include "src/idle/IdleDataSO.h"
#include "src/idle/IdleTypeConfig.h"
#include "src/sim/SimTable.h"
#include "src/sim/SimWorkers.h"

namespace ink::sim {

int SimMain(int argc, char** argv, const GameHooks& hooks) {
    eng::Log::SetQuiet(true);
    // The level names are checked against the game's own templates, so the content comes first.
    if (!hooks.loadContent()) {
        std::fputs("inkbrawl-sim: the game data is broken (see the message above)\n", stderr);
        return 1;
    }
    // Upgrade levels are checked against the cards' own levels.
    UpgradeLimits limits;
    // Without this asset, or without one of its cards, the default limit of 100 stays. A card with
    // maxLevel 4 allows 0 to 3.
    if (auto idle = DataAssets::LoadRequired<IdleDataSO>(IdleDataSO::kAssetPath)) {
        if (const IdleTypeConfig* force = idle->GetIdleConfig(IdleCardTypes::Force))
            limits.force = force->maxLevel - 1;
        if (const IdleTypeConfig* speed = idle->GetIdleConfig(IdleCardTypes::Speed))
            limits.speed = speed->maxLevel - 1;
    }
    const ParsedSim parsed =
        ParseSimArgs(std::vector<std::string>(argv + 1, argv + argc), hooks.checkLevel, limits);
    if (parsed.exitCode == 0) {
        std::fputs(parsed.message.c_str(), stdout);
        return 0;
    }
    if (parsed.exitCode > 0) {
        std::fprintf(stderr, "inkbrawl-sim: %s\n", parsed.message.c_str());
        return parsed.exitCode;
    }
    const SimConfig& config = parsed.config;
    const auto combinations = Combinations(config);
    RunReport single;
    // Both runs get the same combinations and seed, so match i is set up alike in each and only
    // the number of workers differs.
    if (config.speedup) {
        SimConfig one = config;
        one.jobs = 1;
        single = RunMatches(one, combinations, hooks);
        if (!single.failure.empty()) {
            std::fprintf(stderr, "inkbrawl-sim: %s\n", single.failure.c_str());
            return 1;
        }
    }
    const RunReport run = RunMatches(config, combinations, hooks);
    if (!run.failure.empty()) {
        std::fprintf(stderr, "inkbrawl-sim: %s\n", run.failure.c_str());
        return 1;
    }
    const auto rows = Tabulate(combinations, config.matches, run.results);
    const std::string table = FormatTable(rows, config.csv);
    if (config.speedup) {
        double load = 0.0;
        // The load average shows how busy the machine was during the measurement; it is printed as
        // 0 where this file cannot be read.
        if (FILE* f = std::fopen("/proc/loadavg", "r")) {
            if (std::fscanf(f, "%lf", &load) != 1) load = 0.0;
            std::fclose(f);
        }
        // Compares the formatted text, so differences below the printed digits do not count.
        const bool same =
            FormatTable(Tabulate(combinations, config.matches, single.results), config.csv) == table;
        std::fprintf(
            stderr,
            "sim: speed-up on %d workers against 1: %.2fx (%.1f s against %.1f s; %.3f and %.3f s of CPU a "
            "match; load average %.1f on %u cores); the tables are %s\n",
            config.jobs, run.wallSeconds > 0.0 ? single.wallSeconds / run.wallSeconds : 0.0, run.wallSeconds,
            single.wallSeconds, single.cpuSeconds / static_cast<double>(single.results.size()),
            run.cpuSeconds / static_cast<double>(run.results.size()), load,
            std::thread::hardware_concurrency(), same ? "the same" : "NOT the same");
        if (!same) return 1;
    }
    std::fputs(table.c_str(), stdout);
    // Flushed before the summary, so that the table comes first when both streams go to the same
    // place.
    std::fflush(stdout);
    long errors = 0;
    for (const TableRow& row : rows) errors += row.errors;
    const double played = static_cast<double>(run.results.size());
    // RunMatches starts at most one worker per match, so the count is capped here too: 8 jobs for
    // 5 matches are reported as 5 workers.
    if (!config.quiet)
        std::fprintf(
            stderr, "sim: %zu matches in %.1f s on %d workers: %.1f matches/s, %.3f s of CPU a match\n",
            run.results.size(), run.wallSeconds, std::min<int>(config.jobs, static_cast<int>(played)),
            run.wallSeconds > 0.0 ? played / run.wallSeconds : 0.0,
            played > 0 ? run.cpuSeconds / played : 0.0);
    if (errors > 0) {
        std::fprintf(stderr,
                     "inkbrawl-sim: %ld matches could not be played to an end (see the errors above)\n",
                     errors);
        return 1;
    }
    return 0;
}

}  // namespace ink::sim
