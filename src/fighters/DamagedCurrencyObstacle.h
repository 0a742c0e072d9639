#pragma once
#include <memory>

#include "src/economy/CurrencyAnimationSettings.h"
#include "src/economy/CurrencyRewardInfo.h"
#include "src/fighters/DamagedObstacle.h"

namespace ink {

// A breakable obstacle that pays out coins or gems when it breaks (bonus levels): as many icons as
// the reward fly from the obstacle to the currency bar, and the reward is credited when the first
// one lands. With no bar to fly to it is credited at once.
class DamagedCurrencyObstacle : public DamagedObstacle {
public:
    ENG_COMPONENT(DamagedCurrencyObstacle)

    CurrencyRewardInfo rewardInfo;
    bool useOriginalAnimationSettings = false;  // fly with animationSettings, not the bar's own
    std::shared_ptr<const CurrencyAnimationSettings> animationSettings;

protected:
    void Damage() override;
};

}  // namespace ink
