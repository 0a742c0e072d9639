/*
 * Forwards both lookups to the idle controller and answers 0 while there is none, so callers need
 * no check of their own.
 */
#include "src/game/PlayerSkills.h"

#include "src/idle/IdleController.h"

namespace ink {

int PlayerSkills::Level(IdleCardTypes type) {
    const IdleController* idle = IdleController::Instance();
    return idle ? idle->GetLevelNumber(type) : 0;
}

float PlayerSkills::Modificator(IdleCardTypes type, int level) {
    const IdleController* idle = IdleController::Instance();
    return idle ? idle->GetIdleLevelInfo(type, level).modificator : 0.0f;
}

}  // namespace ink
