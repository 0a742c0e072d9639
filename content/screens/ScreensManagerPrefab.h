#pragma once

namespace ink {

// Registers "Prefabs/ScreensManager" (its lists read from Data/Screens), "Prefabs/UiManager" and the
// templates of the screens that come with the framework.
void RegisterScreensManagerPrefab();

}  // namespace ink
