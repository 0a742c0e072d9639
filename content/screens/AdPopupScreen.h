#pragma once

namespace ink {

// Registers "Screens/AdPopup": the local ad network's full-screen ad.
void RegisterAdPopupScreen();

}  // namespace ink
