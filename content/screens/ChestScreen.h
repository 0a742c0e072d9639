#pragma once

namespace ink {

// Registers "Screens/ChestScreen" (one chest with its OPEN button) and the chest models it clones:
// "ChestModels/Default" and "ChestModels/Daily".
void RegisterChestScreen();

}  // namespace ink
