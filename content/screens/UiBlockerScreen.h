#pragma once

namespace ink {

// Registers "Screens/UiBlocker": a full-screen, see-through pointer target above everything.
void RegisterUiBlockerScreen();

}  // namespace ink
