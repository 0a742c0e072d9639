#pragma once

namespace ink {

// Registers "Screens/SkinRewardPopUp": a skin just given, its picture and a "GOT IT" button.
void RegisterSkinRewardPopUpScreen();

}  // namespace ink
