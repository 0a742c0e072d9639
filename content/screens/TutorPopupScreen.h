#pragma once

namespace ink {

// Registers "Screens/TutorPopup": how to play, with a "GOT IT" button that fades in.
void RegisterTutorPopupScreen();

}  // namespace ink
