/*
 * Binds a menu tile to an upgrade card, draws the card's state and passes taps on to it. InitCard
 * must come first, as it sets the card and the click listener; UpdateCard then fills in captions
 * and state-dependent images and has to be called again after the card changes. A tap goes through
 * OnClickButton to the card's TryBuyCardEvent, so the tile itself never changes a level or a
 * balance.
 */
#include "src/idle/IdleCardUI.h"

#include "engine/render/CodeSprites.h"
#include "src/game/GameManager.h"
#include "src/idle/IdleCard.h"
#include "src/idle/IdleController.h"

namespace ink {

namespace {
// A function-local static is built on first use, so a resolver can be set at any point of
// start-up.
IdleCardUI::SpriteResolver& Resolver() {
    static IdleCardUI::SpriteResolver resolver;
    return resolver;
}
}  // namespace

void IdleCardUI::SetSpriteResolver(SpriteResolver resolver) {
    Resolver() = std::move(resolver);
}

eng::Sprite IdleCardUI::SpriteNamed(const std::string& name) {
    // A set resolver has the final word: its answer is returned even if empty, with no second look
    // in the code sprites.
    if (Resolver()) return Resolver()(name);
    const eng::CodeSprite s = eng::CodeSprites::Get(name);
    return s ? eng::Sprite::FromTexture(s.texture, s.border) : eng::Sprite{};
}

IdleCardUI::~IdleCardUI() = default;

void IdleCardUI::InitCard(IdleCard* data) {
    cardData = data;
    if (!data) return;
    if (eng::Image* image = backgroundImage.Get()) image->SetSprite(SpriteNamed(data->staticData.background));
    if (eng::Image* image = iconImage.Get()) image->SetSprite(SpriteNamed(data->staticData.icon));
    // Dropping the old listener first lets InitCard run again on the same tile; with two
    // listeners, one tap would try to buy twice.
    RemoveListener();
    if (eng::Button* b = button.Get()) clickListener_ = b->AddClickListener([this] { OnClickButton(); });
}

void IdleCardUI::OnClickButton() {
    // The press animation plays before the checks, so a locked card still reacts to the finger.
    if (eng::Animator* a = animator.Get()) a->SetTrigger("ButtonDown");
    if (!cardData) return;
    const IdleCardStates state = cardData->dynamicData.state;
    if (state == IdleCardStates::Locked || state == IdleCardStates::LockedMax) return;
    cardData->TryBuyCard();
}

void IdleCardUI::UpdateCard() {
    if (!cardData) return;
    // InstanceIfCreated keeps a redraw from creating the managers. Without a game manager the
    // built-in texts serve, such as "Level 1" and "Max".
    const GameManager* game = GameManager::InstanceIfCreated();
    const IdleCardUpdateData texts =
        cardData->dynamicData.GetUpdateData(game ? game->TextSettings() : TextSettings{});
    if (eng::Text* t = levelInfoText.Get()) t->SetText(texts.levelText);
    if (eng::Text* t = priceText.Get()) t->SetText(texts.priceText);
    const IdleController* idle = IdleController::InstanceIfCreated();
    const IdleDataSO* data = idle ? idle->gameData.get() : nullptr;
    if (eng::Image* price = priceImage.Get()) {
        switch (texts.state) {
            case IdleCardStates::ADS:
                price->gameObject().SetActive(true);
                // Without idle data the icon keeps its last sprite, but its visibility still
                // follows the state.
                if (data) price->SetSprite(SpriteNamed(data->adsImage));
                break;
            case IdleCardStates::Locked:
            case IdleCardStates::Unlocked:
                price->gameObject().SetActive(true);
                if (data) price->SetSprite(SpriteNamed(data->coinImage));
                break;
            case IdleCardStates::LockedMax:
                // At the last level there is no price to pay, so the icon goes while the caption
                // beside it reads "Max".
                price->gameObject().SetActive(false);
                break;
        }
    }
    if (eng::Image* bg = backgroundImage.Get()) {
        const bool disabled =
            texts.state == IdleCardStates::Locked || texts.state == IdleCardStates::LockedMax;
        bg->SetSprite(SpriteNamed(disabled ? cardData->staticData.disabledBackground
                                           : cardData->staticData.background));
    }
}

void IdleCardUI::OnDestroy() {
    RemoveListener();
}

void IdleCardUI::RemoveListener() {
    if (eng::Button* b = button.Get(); b && clickListener_) b->RemoveClickListener(clickListener_);
    // Zero means no listener, so a second call, for instance from OnDestroy, removes nothing.
    clickListener_ = 0;
}

}  // namespace ink
