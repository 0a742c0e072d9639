#pragma once
// The balance simulator's command line: which combinations to play (levels x bots x accuracy bands x
// force levels x speed levels), how many matches of each, the seed, the workers and the output.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "src/fighters/BotType.h"

namespace ink::sim {

struct AccuracyBand {
    float lo = 0.0f;
    float hi = 1.0f;
};

struct SimConfig {
    std::vector<std::string> levels;  // level template names ("CannonYard")
    std::vector<BotType> bots;
    std::vector<AccuracyBand> accuracy;
    std::vector<int> force;  // stored upgrade levels (0: never bought)
    std::vector<int> speed;
    int matches = 100;  // per combination
    std::uint64_t seed = 1;
    int jobs = 0;  // 0: one worker per core
    bool csv = false;
    float maxSeconds = 60.0f;  // of fight, then the match counts as ended by time
    bool quiet = false;        // no progress line
    bool speedup = false;      // play the run on one worker first, then on `jobs`, and compare
};

// One combination, as a worker plays it.
struct MatchSetup {
    std::string level;
    BotType bot = BotType::Easy;
    AccuracyBand accuracy;
    int force = 0;
    int speed = 0;
};

struct ParsedSim {
    SimConfig config;
    int exitCode = -1;  // >= 0: exit now (help printed, or a bad command line with its message)
    std::string message;
};

// What the game knows about a level name: empty when it can be simulated, else why not.
using LevelCheck = std::function<std::string(const std::string& level)>;

// The highest stored level of each upgrade card (its maxLevel less one).
struct UpgradeLimits {
    int force = 100;
    int speed = 100;
};

ParsedSim ParseSimArgs(const std::vector<std::string>& args, const LevelCheck& checkLevel,
                       UpgradeLimits limits = {});
const char* SimUsage();

// Every combination in table order: levels, then bots, accuracy bands, force, speed.
std::vector<MatchSetup> Combinations(const SimConfig& config);
// The seed of match `index` (counted over the whole run): the same for any number of workers.
std::uint64_t MatchSeed(std::uint64_t seed, std::uint64_t index);

}  // namespace ink::sim
