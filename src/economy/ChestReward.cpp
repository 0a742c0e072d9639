/*
 * Draws one random content from a chest and hands it to the reward popup. Nothing is granted here:
 * Collect passes the drawn reward on in the popup's info, and each failed check on the way returns
 * before anything is shown. The icon and info text come from shared game settings, with defaults
 * when those are absent.
 */
#include "src/economy/ChestReward.h"

#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "src/game/GameManager.h"
#include "src/game/GameResourcesManager.h"
#include "src/ui/PopupBase.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/results/RewardPopupShowInfo.h"

namespace ink {

namespace {
constexpr const char* kRewardPopup = "RewardPopUp";
}

std::shared_ptr<Reward> ChestReward::reward() const {
    if (rewardsList.empty()) return nullptr;
    return rewardsList[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(rewardsList.size())))];
}

eng::Sprite ChestReward::Icon() const {
    const auto& settings = GameResourcesManager::Instance()->RewardUiSettings();
    return settings ? settings->ChestRewardIcon() : eng::Sprite{};
}

void ChestReward::Collect() {
    // Drawn once and kept, because a second reward() call could pick a different content from the
    // one checked here.
    auto content = reward();
    if (!content) {
        eng::Log::Error("a chest with no contents was collected; it grants nothing");
        return;
    }
    ScreenBase* screen = ScreensManager::Instance()->GetScreen(kRewardPopup);
    if (!screen) return;  // ScreensManager has logged it; nothing is granted without the popup
    auto* popup = dynamic_cast<PopupBase*>(screen);
    if (!popup) {
        eng::Log::Error("{} is not a popup; the chest grants nothing", kRewardPopup);
        return;
    }
    auto info = std::make_shared<RewardPopupShowInfo>(std::move(content), RewardPlaces::Reward);
    info->ShouldShowWithAnimation = false;
    ScreensManager::Instance()->ShowPopup(popup, std::move(info));
}

std::string ChestReward::InfoText() const {
    // Asks only for an existing manager, so reading the text works before the game is set up.
    const GameManager* game = GameManager::InstanceIfCreated();
    return game ? game->TextSettings().ChestText : TextSettings{}.ChestText;
}

}  // namespace ink
