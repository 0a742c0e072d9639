#pragma once
// One headless match of the balance simulator: a fresh engine on an empty save holding the player's
// upgrade levels, one location made of the asked level and bot, and self-play pressing START and
// fighting with a drawing graded in the asked band. The match ends at the first death (or when its
// fight time runs out); the result screen is not played.
#include <cstdint>
#include <filesystem>
#include <functional>

#include "src/sim/SimConfig.h"

namespace ink::sim {

// What the content layer lends the simulator (src/ cannot see content/).
struct GameHooks {
    std::function<bool()> loadContent;  // register the templates and check the data; false: broken data
    std::function<void()> buildScene;   // the main scene, with the managers
    LevelCheck checkLevel;              // empty when a level name can be played against a bot
};

enum class MatchOutcome : std::uint8_t { NotRun = 0, Win, Loss, Time, Error };
enum class MatchEnd : std::uint8_t { None = 0, DeathZone, Hazard, Time };

struct MatchResult {
    MatchOutcome outcome = MatchOutcome::NotRun;
    MatchEnd end = MatchEnd::None;
    float seconds = 0.0f;  // of fight, in game time
};

// Plays the match in `saveFolder` (emptied first, and left behind). The content must be loaded.
MatchResult RunMatch(const MatchSetup& setup, std::uint64_t seed, float maxSeconds, const GameHooks& hooks,
                     const std::filesystem::path& saveFolder);

}  // namespace ink::sim
