/*
 * Shows one player colour and applies it when tapped. Initialize fills the swatch and connects its
 * button, and a tap stores the colour's index and passes it to the characters settings when a game
 * manager exists.
 */
#include "src/ui/shop/ColorUiElement.h"

#include "src/fighters/CharactersSettings.h"
#include "src/game/GameManager.h"
#include "src/game/StatisticsManager.h"

namespace ink {

void ColorUiElement::Initialize(const PlayerColorInfo& color, bool isActive, int index) {
    colorIndex = index;
    if (eng::Image* image = colorImage.Get()) image->SetColor(color.Color);
    SwitchActivity(isActive);
    if (eng::Button* b = changeColorButton.Get()) {
        // Initialize may run again on the same swatch; without this a tap would be handled twice.
        if (listener_) b->RemoveClickListener(listener_);
        listener_ = b->AddClickListener([this] { OnColorButtonClicked(); });
    }
}

void ColorUiElement::SwitchActivity(bool active) {
    selected_ = active;
    if (eng::GameObject* o = activeObject.Get()) o->SetActive(active);
    if (eng::GameObject* o = disabledObject.Get()) o->SetActive(!active);
}

void ColorUiElement::OnColorButtonClicked() {
    OnColorClicked.Invoke();  // the shop switches off the swatch at the still-stored index
    auto& statistics = StatisticsManager::Instance();
    statistics.SetCurrentPlayerColorIndex(colorIndex);
    if (const GameManager* game = GameManager::InstanceIfCreated())
        if (auto settings = game->CharactersSettings()) settings->ChangePlayerColor(colorIndex);
    // Must follow the event: tapping the swatch already in use makes the shop switch it off first,
    // and this switches it on again.
    SwitchActivity(true);
}

}  // namespace ink
