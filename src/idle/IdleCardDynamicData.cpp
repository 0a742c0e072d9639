/*
 * Turns a card's state, level and price into the captions its tile shows, reading the wording from
 * the given texts and changing nothing in the card.
 */
#include "src/idle/IdleCardDynamicData.h"

#include <fmt/format.h>

#include "engine/log/Log.h"

namespace ink {

IdleCardUpdateData IdleCardDynamicData::GetUpdateData(const TextSettings& texts) const {
    std::string levelText;
    // A bad pattern must not stop the menu from drawing: it is logged and shown raw. Otherwise a
    // stored level of 4 reads "Level 5".
    try {
        levelText = fmt::format(fmt::runtime(texts.IdleLevelText), level + 1);
    } catch (const fmt::format_error& e) {
        eng::Log::Error("IdleLevelText \"{}\" is not a valid pattern: {}", texts.IdleLevelText, e.what());
        levelText = texts.IdleLevelText;
    }
    std::string priceText;
    switch (state) {
        case IdleCardStates::LockedMax:
            priceText = texts.IdleMaxLevel;
            break;
        case IdleCardStates::ADS:
            priceText = texts.IdleFreeUpgrade;
            break;
        // Locked and Unlocked both show the price, so the player sees the cost before it is
        // affordable.
        default:
            priceText = std::to_string(price);
            break;
    }
    return {state, std::move(levelText), std::move(priceText)};
}

}  // namespace ink
