#pragma once

namespace ink {

// Registers "Screens/RevivePopup": the countdown ring with its seconds, the REVIVE video button and
// the NO THANKS skip under it, over a dimmed view of the slowed-down fight.
void RegisterRevivePopupScreen();

}  // namespace ink
