/*
 * Connects the menu's tiles to the controller's cards for as long as the component is enabled. The
 * first non-empty card list binds tiles by position, and later updates find a tile by its card's
 * type. Updates that arrive before that binding are dropped.
 */
#include "src/idle/IdleUI.h"

namespace ink {

void IdleUI::OnEnable() {
    IdleController::InitCardsEvent().Subscribe(this, [this](const IdleCards& cards) { InitCards(cards); });
    IdleController::UpdateCardsEvent().Subscribe(this,
                                                 [this](const IdleCards& cards) { UpdateCards(cards); });
    // The menu may come up after the controller raised its events (the first menu entry).
    if (IdleController* idle = IdleController::InstanceIfCreated()) {
        InitCards(idle->idleCards());
        UpdateCards(idle->idleCards());
    }
}

void IdleUI::OnDisable() {
    IdleController::InitCardsEvent().Unsubscribe(this);
    IdleController::UpdateCardsEvent().Unsubscribe(this);
}

void IdleUI::InitCards(const IdleCards& cards) {
    if (isInited || cards.empty()) return;
    // The shorter list ends the pairing, so surplus cards or tiles stay unbound. An empty list
    // returned earlier without setting isInited, which lets a later event still bind.
    for (std::size_t k = 0; k < cards.size() && k < idleCards.size(); ++k)
        if (IdleCardUI* tile = idleCards[k].Get()) tile->InitCard(cards[k].get());
    isInited = true;
}

void IdleUI::UpdateCards(const IdleCards& cards) {
    if (!isInited) return;
    for (const auto& card : cards)
        if (IdleCardUI* tile = GetCardForType(card->type())) tile->UpdateCard();
}

IdleCardUI* IdleUI::GetCardForType(IdleCardTypes type) const {
    // Empty references and tiles without cardData are skipped.
    for (const auto& ref : idleCards)
        if (IdleCardUI* tile = ref.Get(); tile && tile->cardData && tile->cardData->type() == type)
            return tile;
    return nullptr;
}

}  // namespace ink
