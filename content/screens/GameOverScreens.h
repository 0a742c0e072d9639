#pragma once

namespace ink {

// The result screens (GameOverDefault, GameOverBonusLevel) and the round-over screen.
void RegisterGameOverScreens();

}  // namespace ink
