/*
 * Turns the player's first entry during a running match into a win: it stops the fighter,
 * announces the result if the match screen exists, then finishes the level.
 */
#include "src/fighters/VaultExit.h"

#include "engine/physics/Collider.h"
#include "src/fighters/Character.h"
#include "src/fighters/CharacterCollision.h"
#include "src/game/Level.h"
#include "src/ui/CounterUI.h"
#include "src/ui/GameCanvas.h"
#include "src/ui/ScreensManager.h"

namespace ink {

void VaultExit::OnTriggerEnter(eng::Collider& other) {
    Character* character = CharacterCollision::FindCharacter(other.gameObject());
    if (cleared_ || !character || !character->isPlayer()) return;
    Level* level = character->CurrentLevel();
    // An entry outside the match phase returns before the flag is set, so a later one can still
    // count.
    if (!level || level->MatchState() != MatchStates::Match) return;
    // Set before the win calls, so further body parts entering the trigger cannot win twice.
    cleared_ = true;
    character->CharacterWin();
    if (auto* screens = ScreensManager::InstanceIfCreated())
        if (auto* canvas = screens->GetScreen<GameCanvas>())
            if (auto* counter = canvas->counterUI.Get()) counter->Announce(clearedText);
    level->FinishLevel(true);
}

}  // namespace ink
