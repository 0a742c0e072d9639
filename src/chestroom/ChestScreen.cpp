/*
 * Shows one chest and pays it out at most once per showing. Initialize looks the chest up by type,
 * copies it into currentChest and spawns its model; Show wires the open button, whose click leads
 * to TakeReward; Hide unwires the button and destroys the model.
 */
#include "src/chestroom/ChestScreen.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "src/game/GameManager.h"

namespace ink {

void ChestScreen::Initialize(std::shared_ptr<ScreenBaseShowInfo> showInfo) {
    PopupBase::Initialize(showInfo);
    // The previous showing's state is cleared before the checks that can return early. A failed
    // lookup therefore cannot leave an old chest to be collected, nor a set taken_ that would keep
    // the button from closing the popup.
    DestroyModel();
    currentChest.reset();
    taken_ = false;
    auto info = std::dynamic_pointer_cast<ChestScreenInfo>(showInfo);
    if (!info) {
        eng::Log::Error("ChestScreen was shown without a ChestScreenInfo; it has no chest to open");
        return;
    }
    const GameManager* game = GameManager::InstanceIfCreated();
    const ChestInfo* chest =
        game && game->chestsStorage ? game->chestsStorage->GetChestRewardInfo(info->ChestType) : nullptr;
    if (!chest || !chest->ChestReward) {
        eng::Log::Error("ChestScreen: ChestsStorage holds no chest of type {}", ToString(info->ChestType));
        return;
    }
    currentChest = *chest;
    // A ChestTemplate of "Wood" gives "ChestModels/Wood"; a chest that names none gets the default
    // model without an error being logged.
    std::string model = chest->ChestTemplate ? kModelPrefix + *chest->ChestTemplate : kDefaultModel;
    if (!eng::Resources::HasTemplate(model)) {
        eng::Log::Error("ChestScreen: there is no chest model {}; the default one is shown", model);
        model = kDefaultModel;
    }
    eng::GameObject* spawn = chestSpawnPoint.Get();
    eng::GameObject* created =
        eng::Resources::Instantiate(model, spawn ? &spawn->transform() : &gameObject().transform());
    if (!created) return;
    ChestUiElement* element = created->GetComponent<ChestUiElement>();
    // A model without the marker component gets one here, since DestroyModel reaches the model
    // only through currentCreatedChest.
    if (!element) element = created->AddComponent<ChestUiElement>();
    currentCreatedChest = element;
}

void ChestScreen::Show() {
    PopupBase::Show();
    eng::Button* open = openChestButton.Get();
    if (!open) return;
    // If Show runs twice without a Hide, the old listener is replaced, so its id is not lost.
    if (openListener_ != 0) open->RemoveClickListener(openListener_);
    openListener_ = open->AddClickListener([this] { OnOpenChestButtonClicked(); });
}

void ChestScreen::Hide(std::shared_ptr<ScreenBaseHideInfo> hideInfo) {
    PopupBase::Hide(std::move(hideInfo));
    if (eng::Button* open = openChestButton.Get(); open && openListener_ != 0)
        open->RemoveClickListener(openListener_);
    openListener_ = 0;
    DestroyModel();
}

void ChestScreen::OnOpenChestButtonClicked() {
    TakeReward();
}

void ChestScreen::TakeReward() {
    // A second tap while the popup fades out must not open the chest twice.
    if (taken_) return;
    // Set before the event and Collect, so a listener that calls TakeReward again returns at once.
    taken_ = true;
    if (currentChest && currentChest->ChestReward) {
        ChestClaimedEvent.Invoke(this);
        currentChest->ChestReward->Collect();
    }
    ClosePopup();
}

ChestType ChestScreen::ShownChestType() const {
    return currentChest ? currentChest->chestType : ChestType::Default;
}

void ChestScreen::DestroyModel() {
    if (ChestUiElement* chest = currentCreatedChest.Get()) gameObject().scene().Destroy(&chest->gameObject());
    currentCreatedChest = eng::Ref<ChestUiElement>();
}

}  // namespace ink
