#pragma once
#include "src/economy/CurrencyRewardInfo.h"
#include "src/fighters/DamagedObstacle.h"

namespace ink {

// A breakable obstacle that pays out coins or gems when it breaks (bonus
// levels).
class DamagedCurrencyObstacle : public DamagedObstacle {
public:
    ENG_COMPONENT(DamagedCurrencyObstacle)

    CurrencyRewardInfo rewardInfo;
    bool useOriginalAnimationSettings = false;  // for the fly-to-counter animation

protected:
    void Damage() override;
};

}  // namespace ink
