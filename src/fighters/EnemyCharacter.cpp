/*
 * Runs the common fighter set-up first, then keeps its own copy of the bot difficulty, found by
 * checking the record's real type.
 */
#include "src/fighters/EnemyCharacter.h"

#include "engine/log/Log.h"
#include "src/fighters/EnemyInitInfo.h"

namespace ink {

void EnemyCharacter::Init(std::shared_ptr<const CharacterInitInfo> info) {
    Character::Init(info);
    if (auto* enemyInfo = dynamic_cast<const EnemyInitInfo*>(info.get())) {
        botInfo_ = enemyInfo->BotInfo;
    } else {
        eng::Log::Error("bot fighter {} was set up without its bot difficulty", gameObject().name());
    }
}

}  // namespace ink
