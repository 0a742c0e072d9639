#pragma once
#include <string>

#include "engine/ui/Sprite.h"

namespace ink {

// The idle cards' art, drawn in code: the card faces ("idle_card_force", "idle_card_speed",
// "idle_card_money", "idle_card_disabled", nine-slice) and the card icons ("idle_force",
// "idle_speed"). Any other name is a UiKit icon ("coin", "play", ...).
class IdleArt {
public:
    static eng::Sprite Get(const std::string& name);
    // Makes IdleCardUI draw the idle data's sprite names with this art.
    static void Register();
};

}  // namespace ink
