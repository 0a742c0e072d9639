#pragma once

namespace ink {

// Registers "Screens/NoInternetPopup": says that a match needs a connection.
void RegisterNoInternetPopupScreen();

}  // namespace ink
