#pragma once
#include "engine/ui/Sprite.h"

namespace ink {

// A reward of the handler layer: it grants into a currency handler, not into ShopManager.
class RewardSO {
public:
    virtual ~RewardSO() = default;
    virtual eng::Sprite Sprite() const = 0;
    virtual void Collect() = 0;
};

}  // namespace ink
