#pragma once

namespace ink {

// Registers "Prefabs/UiManager", filled from the data asset "Data/UiManager".
void RegisterUiManagerPrefab();

// Data/UiManager loads; otherwise false after one line naming the file and the field.
bool CheckUiManagerData();

}  // namespace ink
