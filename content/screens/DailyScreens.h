#pragma once

namespace ink {

// Registers "Screens/DailyRewardScreen" (the sequence in a grid of day panels, today's pulsing, and
// CLAIM) and "Screens/DailyMissionScreen" (a row per mission with its bar, SKIP by video or CLAIM, and
// the bar of missions claimed today).
void RegisterDailyScreens();

}  // namespace ink
