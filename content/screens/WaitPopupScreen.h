#pragma once

namespace ink {

// Registers "Screens/WaitPopup": a small panel with the line it is shown with.
void RegisterWaitPopupScreen();

}  // namespace ink
