/*
 * Keeps count of a visit's keys and hands out its hidden rewards. The current stage is not stored
 * but worked out from canUnlockTimes, so AddSlots moves to the next stage just by lowering it.
 */
#include "src/chestroom/ChestRoomChestData.h"

#include <algorithm>
#include <utility>

#include "engine/platform/Random.h"

namespace ink {

ChestRoomChestData::ChestRoomChestData(Stage first, Stage second, Stage third)
    : chestRewards{std::move(first), std::move(second), std::move(third)} {}

bool ChestRoomChestData::AddSlots() {
    if (canUnlockTimes <= 0) return false;
    baseSlots += kSlotsPerStage;
    canUnlockTimes -= 1;
    return true;
}

int ChestRoomChestData::StageIndex() const {
    // canUnlockTimes of 2, 1 and 0 gives stage 0, 1 and 2; the clamp keeps the array index valid
    // for other values.
    return std::clamp(kStages - 1 - canUnlockTimes, 0, kStages - 1);
}

std::shared_ptr<Reward> ChestRoomChestData::GetReward() {
    Stage& stage = chestRewards[static_cast<std::size_t>(StageIndex())];
    if (stage.empty()) return nullptr;
    const auto index = static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(stage.size())));
    std::shared_ptr<Reward> reward = std::move(stage[index]);
    stage.erase(stage.begin() + static_cast<std::ptrdiff_t>(index));
    return reward;
}

}  // namespace ink
