#pragma once
// The simulator's workers: the engine keeps one running game per process (its scene, clock, saves
// and random source are the program's), so matches run in parallel in forked worker processes, each
// playing one match at a time. They take the next match index from a counter shared with the others
// and write its result into a table shared with the parent, so results land by index and the table
// is the same whatever the number of workers.
#include <string>
#include <vector>

#include "src/sim/SimConfig.h"
#include "src/sim/SimMatch.h"

namespace ink::sim {

struct RunReport {
    std::vector<MatchResult> results;  // by match index
    std::string failure;               // a worker that died, named with its match; empty when none
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;  // of all workers
};

// Plays config.matches of each combination on config.jobs workers; the content must be loaded.
// A progress line (matches done, matches per second, time left) goes to standard error unless quiet.
RunReport RunMatches(const SimConfig& config, const std::vector<MatchSetup>& combinations,
                     const GameHooks& hooks);

}  // namespace ink::sim
