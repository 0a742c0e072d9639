/*
 * Runs one tab of skin tiles. Enabling shows the root and subscribes the section to both tap
 * events of its tiles; disabling drops those subscriptions, closes the open tile and hides the
 * root. A root tap opens or closes a tile and can hand its skin to ItemSelected, while an action
 * tap branches on the skin's state. Both handlers share activeButtonIndex and oldButtonIndex,
 * where -1 stands for no tile.
 */
#include "src/ui/shop/ShopSection.h"

#include "engine/scene/GameObject.h"
#include "src/economy/CurrencyRewardInfo.h"
#include "src/economy/ShopManager.h"
#include "src/services/AdvertisementManager.h"
#include "src/skins/SkinReward.h"
#include "src/skins/SkinsHandler.h"

namespace ink {

// Gives null for -1 and for an index past the end, so callers pass the stored indices unchecked.
// The sign is tested before the cast, because -1 as size_t would become a huge number.
ShopButton* ShopSection::At(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= sectionShopButtons.size()) return nullptr;
    return sectionShopButtons[static_cast<std::size_t>(index)].Get();
}

void ShopSection::EnableSection() {
    if (eng::GameObject* root = sectionRoot.Get()) root->SetActive(true);
    for (auto& ref : sectionShopButtons) {
        ShopButton* button = ref.Get();
        if (!button) continue;
        button->UpdateButton();
        // Keyed by this, which is how DisableSection finds the listeners again. The lambdas hold
        // the bare section pointer, so the section has to stay at its address while enabled.
        button->RootButtonDownEvent.Subscribe(this,
                                              [this](ShopButton& b) { ShopButton_RootButtonDownEvent(b); });
        button->ActionButtonDownEvent.Subscribe(
            this, [this](ShopButton& b) { ShopButton_ActionButtonDownEvent(b); });
    }
    // The tiles are placed by the template once; no layout runs after that.
}

void ShopSection::DisableSection() {
    for (auto& ref : sectionShopButtons) {
        if (ShopButton* button = ref.Get()) {
            button->RootButtonDownEvent.Unsubscribe(this);
            button->ActionButtonDownEvent.Unsubscribe(this);
        }
    }
    // Has to come before the reset below, since it finds the tile through activeButtonIndex.
    CloseCurrentActiveButton();
    activeButtonIndex = oldButtonIndex = -1;
    if (eng::GameObject* root = sectionRoot.Get()) root->SetActive(false);
}

void ShopSection::CloseCurrentActiveButton() {
    if (ShopButton* button = At(activeButtonIndex)) {
        button->isActive = false;
        button->UpdateButton();
        button->SwitchToInactive();
    }
}

void ShopSection::OpenButton(int index) {
    if (ShopButton* button = At(index)) {
        button->isActive = true;
        button->UpdateButton();
        button->SwitchToActive();
    }
}

int ShopSection::GetShopButtonIndex(const ShopButton& button) const {
    for (std::size_t i = 0; i < sectionShopButtons.size(); ++i)
        if (sectionShopButtons[i].Get() == &button) return static_cast<int>(i);
    return -1;
}

// With tile 2 open, a tap on tile 4 closes 2, opens 4 and leaves old = 2, active = 4. A second tap
// on 4 closes it and leaves old = 4, active = -1, without invoking ItemSelected.
void ShopSection::ShopButton_RootButtonDownEvent(ShopButton& button) {
    const int index = GetShopButtonIndex(button);
    const int previous = activeButtonIndex;
    oldButtonIndex = previous;
    if (previous >= 0) CloseCurrentActiveButton();
    if (index == previous) {
        activeButtonIndex = -1;  // a second tap closes the open tile
        return;
    }
    OpenButton(index);
    activeButtonIndex = index;
    if (button.skin) ItemSelected.Invoke(*button.skin);
}

void ShopSection::ShopButton_ActionButtonDownEvent(ShopButton& button) {
    const std::shared_ptr<SkinReward> skin = button.skin;
    if (!skin) return;
    const SkinGameData& data = skin->GetSkinGameData();
    switch (skin->State()) {
        case SkinStates::Used:
            PlayButtonEent.Invoke();
            break;
        case SkinStates::Unlocked:
            if (SkinsHandler* skins = SkinsHandler::Instance()) skins->SelectSkin(*skin);
            button.UpdateButton();
            break;
        case SkinStates::Locked:
            // The order of these branches decides for a skin with several ways to get it: Ads wins
            // over a price, and so do ChestRoom, Days and Level.
            if (data.Has(SkinGetTypes::Ads)) {
                button.UpdateButton();
                eng::Ref<ShopButton> tile(&button);
                // The answer may come later, so the callback shares ownership of the skin and
                // looks the tile up again through its Ref. A view is counted on success even if
                // the tile is gone.
                AdvertisementManager::Instance()->ShowVideo(
                    [skin, tile](bool isSuccess) {
                        if (!isSuccess) return;
                        skin->AddAdsView();
                        if (ShopButton* b = tile.Get()) b->UpdateButton();
                    },
                    "");
            } else if (data.Has(SkinGetTypes::ChestRoom) || data.Has(SkinGetTypes::Days) ||
                       data.Has(SkinGetTypes::Level)) {
                button.UpdateButton();  // not sold: the tile only names where it comes from
            } else if (data.Has(SkinGetTypes::MainCurrency) || data.Has(SkinGetTypes::PremiumCurrency)) {
                // Coins take precedence when both currencies are set. At a price of 300, a balance
                // of 299 changes nothing, while 300 passes and is charged as -300.
                const bool coins = data.Has(SkinGetTypes::MainCurrency);
                const CurrencyType currency = coins ? CurrencyType::Coins : CurrencyType::Gems;
                const int price = coins ? data.priceMainCurrency : data.pricePremiumCurrency;
                ShopManager* shop = ShopManager::Instance();
                // Only a locked skin is sold, and only for a price that is there to pay: a second tap
                // finds it unlocked and charges nothing.
                if (shop && price > 0 && shop->GetCurrencyCount(currency) >= price) {
                    shop->AddCurrency(CurrencyRewardInfo(currency, -price));
                    skin->Collect();
                }
                button.UpdateButton();
            } else {
                button.UpdateButton();
            }
            break;
    }
    if (ShopButton* old = At(oldButtonIndex)) old->UpdateButton();
    // The skin that was worn before may sit on any tile, not only the one opened last.
    for (auto& ref : sectionShopButtons)
        if (ShopButton* tile = ref.Get()) tile->UpdateButton();
}

}  // namespace ink
