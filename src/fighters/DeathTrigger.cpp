/*
 * Kills the fighter whose marked collider enters the volume, and ignores objects that have no
 * marker or whose marker has no fighter.
 */
#include "src/fighters/DeathTrigger.h"

#include "engine/physics/Collider.h"
#include "src/fighters/Character.h"
#include "src/fighters/CharacterCollision.h"

namespace ink {

void DeathTrigger::OnTriggerEnter(eng::Collider& other) {
    if (auto* character = CharacterCollision::FindCharacter(other.gameObject()))
        character->Kill(KillCause::DeathZone);
}

}  // namespace ink
