#pragma once

namespace ink {

// Registers "Screens/AdDebuggerPopup": the ad network's debugger.
void RegisterAdDebuggerScreen();

}  // namespace ink
