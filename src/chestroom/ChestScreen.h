#pragma once
// ChestScreen: one chest with an open button. Shown as a popup with a ChestScreenInfo naming the
// chest's type (the daily rewards, the result progress bar and the R debug key show it):
//
//   auto info = std::make_shared<ChestScreenInfo>(ChestType::DailyChest2);
//   ChestScreen* screen = ScreensManager::Instance()->ShowPopup<ChestScreen>(info);
//   screen->ChestClaimedEvent.Subscribe(this, [](ChestScreen* s) { ... });
//
// Opening raises ChestClaimedEvent first, so a listener books the chest before the reward popup
// with the chest's content opens; then the chest is collected and this popup closes. The chest's
// model is cloned from the template its ChestInfo names ("ChestModels/..."), or the default one,
// and destroyed when the screen hides. A type that ChestsStorage does not hold is logged and the
// open button only closes the screen.
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "src/chestroom/ChestScreenInfo.h"
#include "src/chestroom/ChestUiElement.h"
#include "src/core/Event.h"
#include "src/economy/ChestInfo.h"
#include "src/ui/PopupBase.h"

namespace ink {

class ChestScreen : public PopupBase {
public:
    ENG_COMPONENT(ChestScreen)

    static constexpr const char* kModelPrefix = "ChestModels/";
    static constexpr const char* kDefaultModel = "ChestModels/Default";

    ChestScreen() = default;

    Event<ChestScreen*> ChestClaimedEvent;

    eng::Ref<eng::GameObject> chestSpawnPoint;
    eng::Ref<eng::Button> openChestButton;
    eng::Fresh<eng::Ref<ChestUiElement>> currentCreatedChest;
    eng::Fresh<std::optional<ChestInfo>> currentChest;

    void Initialize(std::shared_ptr<ScreenBaseShowInfo> showInfo) override;
    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> hideInfo) override;
    void TakeReward();

    // The type of the chest shown (Default when none was found).
    ink::ChestType ShownChestType() const;

private:
    void OnOpenChestButtonClicked();
    void DestroyModel();

    eng::Fresh<eng::ListenerId> openListener_{0};
    eng::Fresh<bool> taken_{false};
};

}  // namespace ink
