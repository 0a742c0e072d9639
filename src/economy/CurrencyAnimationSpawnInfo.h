#pragma once
// Where a burst of flying currency icons appears, and how many there are.
#include <glm/vec3.hpp>

namespace ink {

struct CurrencyAnimationSpawnInfo {
    // A world position, or with IsAnchoredPosition the icon's anchored position (x, y) inside the
    // spawn root's rectangle.
    glm::vec3 SpawnPosition{0.0f};
    bool IsAnchoredPosition = false;
    // When set, OverridenSpawnCount icons fly instead of the settings' count (a reward amount).
    bool ShouldOverrideSpawnCount = false;
    int OverridenSpawnCount = 0;
};

}  // namespace ink
