/*
 * Fetches the name from the statistics manager on each call and keeps no copy.
 */
#include "src/fighters/PlayerCharacter.h"

#include "src/game/StatisticsManager.h"

namespace ink {

std::string PlayerCharacter::CharacterName() const {
    return StatisticsManager::Instance().PlayerName();
}

}  // namespace ink
