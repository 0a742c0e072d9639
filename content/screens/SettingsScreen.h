#pragma once

namespace ink {

// Registers "Screens/SettingsScreen": the MUSIC and HAPTICS rows with their on/off switches.
void RegisterSettingsScreen();

}  // namespace ink
