#pragma once

namespace ink {

// Where a reward popup was opened from.
enum class RewardPlaces : int {
    Reward = 0,   // after a match, or from a chest
    LevelUp = 1,  // the player-level reward
};

}  // namespace ink
