#pragma once

namespace ink {

// Registers "Screens/LoadingScreen": a full cover while the next level is built.
void RegisterLoadingScreen();

}  // namespace ink
