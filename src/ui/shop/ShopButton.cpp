/*
 * Draws one skin tile and reports taps on it. Both buttons only raise events that carry the tile,
 * so the subscriber decides what happens and calls back into SwitchActiveState. That stores the
 * flag, lets UpdateButton choose the picture and caption from the flag and the skin's state, and
 * then arranges the tile as open or closed.
 */
#include "src/ui/shop/ShopButton.h"

#include "engine/scene/GameObject.h"
#include "src/skins/SkinReward.h"

namespace ink {

void ShopButton::Awake() {
    animator = GetComponent<eng::Animator>();
}

void ShopButton::Start() {
    if (eng::Button* b = rootButton.Get())
        rootListener_ = b->AddClickListener([this] { RootButtonDownEvent.Invoke(*this); });
    if (eng::Button* b = actionButton.Get())
        actionListener_ = b->AddClickListener([this] { ActionButtonDownEvent.Invoke(*this); });
}

void ShopButton::OnDestroy() {
    if (eng::Button* b = rootButton.Get(); b && rootListener_) b->RemoveClickListener(rootListener_);
    // An id of zero means Start connected nothing, for example because the tile was destroyed
    // before it ran.
    if (eng::Button* b = actionButton.Get(); b && actionListener_) b->RemoveClickListener(actionListener_);
}

void ShopButton::UpdateButton() {
    if (eng::Image* image = rootImage.Get()) {
        image->SetSprite(isActive ? activeSprite : inactiveSprite);
        image->SetColor(isActive ? activeColor : inactiveColor);
    }
    // The frame above is drawn even for a tile whose skin was not found; the icon, lock and
    // caption need the skin.
    if (!skin) return;
    if (eng::Image* icon = itemIcon.Get()) icon->SetSprite(skin->Icon());
    if (eng::Image* lock = lockImage.Get()) lock->gameObject().SetActive(skin->State() == SkinStates::Locked);
    TextPanel* panel = textPanel.Get();
    if (!panel) return;
    const SkinGameData& data = skin->GetSkinGameData();
    // Unlocked and used skins are finished inside the switch; only a locked one goes on to the
    // conditions below, which show how it can be got.
    switch (skin->State()) {
        case SkinStates::Unlocked:
            if (isActive)
                panel->SetTextPanel(TextPanelTypes::Action, "Use");
            else
                panel->SetTextPanel(TextPanelTypes::Info, "Unlocked");
            return;
        case SkinStates::Used:
            if (isActive)
                panel->SetTextPanel(TextPanelTypes::Action, "Play!");
            else
                panel->SetTextPanel(TextPanelTypes::Info, "Used");
            return;
        case SkinStates::Locked:
            break;
    }
    // The first match decides, so a skin obtainable by both ads and level shows only its ad count,
    // such as "1/3" after one of three views. When no condition matches, the panel keeps its
    // earlier caption.
    if (data.Has(SkinGetTypes::Ads))
        panel->SetTextPanel(TextPanelTypes::PriceAds, std::to_string(skin->PlayerData().adsViews) + "/" +
                                                          std::to_string(data.adsViews));
    else if (data.Has(SkinGetTypes::ChestRoom))
        panel->SetTextPanel(TextPanelTypes::Info, "Chest room");
    else if (data.Has(SkinGetTypes::Days))
        panel->SetTextPanel(TextPanelTypes::Info, "Day " + std::to_string(data.daysAmount));
    else if (data.Has(SkinGetTypes::Level))
        panel->SetTextPanel(TextPanelTypes::Info, "Level " + std::to_string(data.levelNumber));
    else if (data.Has(SkinGetTypes::MainCurrency))
        panel->SetTextPanel(TextPanelTypes::PriceMainCurrency, std::to_string(data.priceMainCurrency));
    else if (data.Has(SkinGetTypes::PremiumCurrency))
        panel->SetTextPanel(TextPanelTypes::PricePremiumCurrency, std::to_string(data.pricePremiumCurrency));
    else if (data.Has(SkinGetTypes::PercentProgress))
        panel->SetTextPanel(TextPanelTypes::Info, skin->GetText(skin->Amount()));  // how full it is
}

void ShopButton::SwitchToActive() {
    if (eng::Image* image = rootImage.Get()) image->SetSprite(activeSprite);
    // As the last sibling the enlarged tile is drawn over its neighbours.
    transform().SetAsLastSibling();
    if (eng::Button* action = actionButton.Get()) {
        action->gameObject().SetActive(true);
        // The caption moves onto the action button and so becomes its label; SwitchToInactive has
        // to move it back.
        if (TextPanel* panel = textPanel.Get()) panel->transform().SetParent(&action->transform(), false);
    }
    if (TextPanel* panel = textPanel.Get()) panel->transform().SetLocalScale({1.2f, 1.2f, 1.0f});
    if (eng::Animator* a = animator.Get()) a->SetBool("IsActive", true);
}

void ShopButton::SwitchToInactive() {
    if (eng::Image* image = rootImage.Get()) image->SetSprite(inactiveSprite);
    if (eng::Button* action = actionButton.Get()) action->gameObject().SetActive(false);
    if (TextPanel* panel = textPanel.Get()) {
        // The action button was just hidden and would hide the caption along with it, so the
        // caption returns to the tile and to its normal size.
        panel->transform().SetParent(&transform(), false);
        panel->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (eng::Animator* a = animator.Get()) a->SetBool("IsActive", false);
}

void ShopButton::SwitchActiveState(bool active) {
    // Set before UpdateButton, which reads it to choose between the action words and the plain
    // state, for example "Use" or "Unlocked".
    isActive = active;
    UpdateButton();
    if (active)
        SwitchToActive();
    else
        SwitchToInactive();
}

}  // namespace ink
