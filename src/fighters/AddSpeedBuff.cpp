/*
 * Looks up the fighter that owns the entering collider and passes it the buff, duration first and
 * speed second; without a fighter no buff is given.
 */
#include "src/fighters/AddSpeedBuff.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "src/fighters/Character.h"
#include "src/fighters/CharacterCollision.h"

namespace ink {

void AddSpeedBuff::OnTriggerEnter(eng::Collider& other) {
    if (Character* fighter = CharacterCollision::FindCharacter(other.gameObject()))
        fighter->BuffSpeed(time, speed);
    if (destroyAfterUse) gameObject().scene().Destroy(&gameObject());
}

}  // namespace ink
