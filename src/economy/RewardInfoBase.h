#pragma once
#include "src/economy/RewardType.h"

namespace ink {

// A granted reward as handed to GameResourcesManager::CollectReward.
class RewardInfoBase {
public:
    virtual ~RewardInfoBase() = default;
    virtual RewardType Type() const = 0;
};

}  // namespace ink
