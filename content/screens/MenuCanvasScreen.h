#pragma once

namespace ink {

// Registers "Screens/MenuCanvas": the title, the level caption and location row, the settings side
// button and the START button.
void RegisterMenuCanvasScreen();

}  // namespace ink
