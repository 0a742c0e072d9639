#pragma once

namespace ink {

// The kind of a reward description or reward asset.
enum class RewardType : int { Default = 0, Currency = 1, Chest = 2, Skin = 3 };

}  // namespace ink
