#pragma once

namespace ink {

// Registers "Prefabs/ScreensManager" (its lists read from Data/Screens), "Prefabs/UiManager" and the
// templates of the screens that come with the framework.
void RegisterScreensManagerPrefab();

// Data/Screens loads and names only registered screen templates; otherwise false after one line
// naming the file and the field. Call after every template is registered.
bool CheckScreensData();

}  // namespace ink
