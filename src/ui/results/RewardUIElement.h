#pragma once
#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/economy/CurrencyRewardInfo.h"
#include "src/ui/results/RewardUiSettings.h"

namespace ink {

// A currency amount with its icon (mission rewards, choose-reward panels).
class RewardUIElement : public eng::Component {
public:
    ENG_COMPONENT(RewardUIElement)

    RewardUIElement() = default;
    RewardUIElement(const RewardUIElement& other) = default;

    eng::Ref<eng::Text> rewardText;  // optional
    eng::Ref<eng::Image> rewardImage;
    // The icons; when none was set, those of GameResourcesManager.
    std::shared_ptr<const RewardUiSettings> uiSettings;

    // Shows info's amount in decimal digits (when there is a text) and its currency's icon.
    void Initialize(const CurrencyRewardInfo& info);
    // Where a currency fly animation starts: the transform of rewardImage (null without one).
    eng::Transform* ImageTransfrom() const;
};

}  // namespace ink
