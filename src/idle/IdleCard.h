#pragma once
#include "src/core/Event.h"
#include "src/idle/IdleCardDynamicData.h"
#include "src/idle/IdleCardStaticData.h"

namespace ink {

// One upgrade card. Cards are held by pointer: a copy would not carry the tap subscription.
class IdleCard {
public:
    Event<IdleCard&> TryBuyCardEvent;
    IdleCardStaticData staticData;
    IdleCardDynamicData dynamicData;

    IdleCard() = default;
    IdleCard(const IdleCard&) = delete;
    IdleCard& operator=(const IdleCard&) = delete;

    IdleCardTypes type() const { return staticData.type; }
    // A tap on the tile of an Unlocked or ADS card.
    void TryBuyCard() { TryBuyCardEvent.Invoke(*this); }
};

}  // namespace ink
