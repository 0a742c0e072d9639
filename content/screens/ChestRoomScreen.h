#pragma once

namespace ink {

// Registers "Screens/ChestRoomScreen": the best prize, nine chest tiles, the keys row, the +3 KEYS
// video offer with NO THANKS, and CONTINUE.
void RegisterChestRoomScreen();

}  // namespace ink
