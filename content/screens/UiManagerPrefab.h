#pragma once

namespace ink {

// Registers "Prefabs/UiManager", filled from the data asset "Data/UiManager".
void RegisterUiManagerPrefab();

}  // namespace ink
