/*
 * Shows a currency reward as its amount and icon, taking the icon settings from the resources
 * manager if none are set and keeping them for later calls.
 */
#include "src/ui/results/RewardUIElement.h"

#include <string>

#include "src/game/GameResourcesManager.h"

namespace ink {

void RewardUIElement::Initialize(const CurrencyRewardInfo& info) {
    if (rewardText) rewardText->SetText(std::to_string(info.CurrencyValue));
    if (!uiSettings) uiSettings = GameResourcesManager::Instance()->RewardUiSettings();
    if (rewardImage && uiSettings) rewardImage->SetSprite(uiSettings->GetSprite(info.CurrencyType));
}

eng::Transform* RewardUIElement::ImageTransfrom() const {
    return rewardImage ? &rewardImage->transform() : nullptr;
}

}  // namespace ink
