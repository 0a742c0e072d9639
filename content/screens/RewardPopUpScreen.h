#pragma once

namespace ink {

// Registers "Screens/RewardPopUp": the reward's icon and text under the "REWARD!" / "LEVEL UP!"
// header, the skin progress bar, and the choose-reward panels for currency and skin rewards.
void RegisterRewardPopUpScreen();

}  // namespace ink
