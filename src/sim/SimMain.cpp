#include "src/sim/SimMain.h"

#include <cstdio>

#include "engine/log/Log.h"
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
    const ParsedSim parsed = ParseSimArgs(std::vector<std::string>(argv + 1, argv + argc), hooks.checkLevel);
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
    const RunReport run = RunMatches(config, combinations, hooks);
    if (!run.failure.empty()) {
        std::fprintf(stderr, "inkbrawl-sim: %s\n", run.failure.c_str());
        return 1;
    }
    const auto rows = Tabulate(combinations, config.matches, run.results);
    std::fputs(FormatTable(rows, config.csv).c_str(), stdout);
    std::fflush(stdout);
    long errors = 0;
    for (const TableRow& row : rows) errors += row.errors;
    const double played = static_cast<double>(run.results.size());
    if (!config.quiet)
        std::fprintf(stderr, "sim: %zu matches in %.1f s on %d workers: %.1f matches/s, %.3f s of CPU a match\n",
                     run.results.size(), run.wallSeconds, std::min<int>(config.jobs, static_cast<int>(played)),
                     run.wallSeconds > 0.0 ? played / run.wallSeconds : 0.0, played > 0 ? run.cpuSeconds / played : 0.0);
    if (errors > 0) {
        std::fprintf(stderr, "inkbrawl-sim: %ld matches could not be played to an end (see the errors above)\n",
                     errors);
        return 1;
    }
    return 0;
}

}  // namespace ink::sim
