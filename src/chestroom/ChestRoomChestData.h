#pragma once
// One visit of the chest room: the keys left in the current stage, the stages a video can still buy,
// and the rewards of the three stages still hidden under their tiles.
#include <array>
#include <memory>
#include <vector>

#include "src/economy/Reward.h"

namespace ink {

class ChestRoomChestData {
public:
    static constexpr int kSlotsPerStage = 3;
    static constexpr int kStages = 3;

    using Stage = std::vector<std::shared_ptr<Reward>>;

    ChestRoomChestData() = default;
    ChestRoomChestData(Stage first, Stage second, Stage third);

    int baseSlots = kSlotsPerStage;
    int canUnlockTimes = kStages - 1;
    std::array<Stage, kStages> chestRewards;

    // The next stage, if a video may still buy one: three more keys.
    bool AddSlots();
    // A reward of the current stage drawn at random and taken out of it; null when it is empty.
    std::shared_ptr<Reward> GetReward();
    // 0 in the first stage, 2 in the last.
    int StageIndex() const;
};

}  // namespace ink
