/*
 * Puts markers on a fighter template's colliders and, in Start, gives them their fighter; markers
 * added below later get none from here.
 */
#include "src/fighters/CollisionManager.h"

#include "engine/physics/Collider.h"
#include "src/fighters/Character.h"
#include "src/fighters/CharacterCollision.h"

namespace ink {

void CollisionManager::Start() {
    for (auto* marker : gameObject().GetComponentsInChildren<CharacterCollision>())
        marker->Init(character.Get());
}

void CollisionManager::AddBodyMarkers(eng::GameObject& root) {
    for (auto* collider : root.GetComponentsInChildren<eng::Collider>(true)) {
        auto& object = collider->gameObject();
        // This also covers an object with several colliders, and leaves an existing Weapon marker
        // unchanged.
        if (object.GetComponent<CharacterCollision>()) continue;
        object.AddComponent<CharacterCollision>()->characterColliderType = CharacterColliderTypes::Body;
    }
}

}  // namespace ink
