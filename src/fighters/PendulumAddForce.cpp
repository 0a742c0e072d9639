/*
 * Measures the swing from frame to frame and uses it to throw fighters. Update turns the last
 * position change into a unit direction. A contact kills the fighter at once and starts a routine,
 * which reads that direction only when its wait is over.
 */
#include "src/fighters/PendulumAddForce.h"

#include <glm/gtx/norm.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "src/fighters/Character.h"
#include "src/fighters/CharacterCollision.h"

namespace ink {

void PendulumAddForce::Update() {
    const glm::vec3 position = transform().position();
    const glm::vec3 moved = position - prevPos;
    // Normalising a zero vector would divide by zero, so a pendulum at rest gives a zero
    // direction.
    dir = glm::length2(moved) > 0.0f ? glm::normalize(moved) : glm::vec3(0.0f);
    prevPos = position;
}

void PendulumAddForce::OnCollisionEnter(const eng::Collision& collision) {
    const eng::GameObject* touched =
        collision.collider ? &collision.collider->gameObject() : collision.gameObject;
    if (!touched) return;
    auto* character = CharacterCollision::FindCharacter(*touched);
    if (!character) return;
    character->Kill(KillCause::Hazard);
    StartRoutine(PushAfterFrames(character));
}

eng::Routine PendulumAddForce::PushAfterFrames(eng::Ref<Character> character) {
    for (int i = 0; i < kPushDelayFrames; ++i) co_await eng::WaitFrame{};
    // The reference is looked up again because the fighter may have gone during the four frames.
    if (auto* target = character.Get()) target->AddHitForce(dir, kPushForce, kPushStun, true);
}

}  // namespace ink
