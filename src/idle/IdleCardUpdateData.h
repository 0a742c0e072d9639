/*
 * Bundles the state of one card tile with its ready-made level and price texts; one made without
 * arguments is Locked and has no texts.
 */
#pragma once
#include <string>

#include "src/idle/IdleCardStates.h"

namespace ink {

// The texts a card tile shows.
struct IdleCardUpdateData {
    IdleCardStates state = IdleCardStates::Locked;
    std::string levelText;
    std::string priceText;

    IdleCardUpdateData() = default;
    IdleCardUpdateData(IdleCardStates state, std::string levelText, std::string priceText)
        : state(state), levelText(std::move(levelText)), priceText(std::move(priceText)) {}
};

}  // namespace ink
