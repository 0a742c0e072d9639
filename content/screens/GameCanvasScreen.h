#pragma once

namespace ink {

// Registers "Screens/GameCanvas": the match screen — the movement areas with their faint arrows,
// the draw button, the drawing panel with the template's ghost and the weapon icon, the grade
// texts and the countdown — and points every drawer at its panel.
void RegisterGameCanvasScreen();

}  // namespace ink
