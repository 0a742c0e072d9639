#pragma once

namespace ink {

// Registers "Prefabs/ScreensManager" (its lists read from Data/Screens) and the framework's own
// screen templates.
void RegisterScreensManagerPrefab();

}  // namespace ink
