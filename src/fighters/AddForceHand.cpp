/*
 * Answers a collision by finding the ragdoll that owns the touched object and pushing its first
 * joint part. A missing object, ragdoll, joint or rigidbody ends the call without effect.
 */
#include "src/fighters/AddForceHand.h"

#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "src/fighters/Example.h"

namespace ink {

void AddForceHand::OnCollisionEnter(const eng::Collision& collision) {
    eng::GameObject* other = collision.gameObject;
    // Objects on the hand's own layer are ignored, which includes body parts that share it.
    if (!other || other->layer() == gameObject().layer()) return;
    Example* ragdoll = other->GetComponentInParent<Example>();
    if (!ragdoll || ragdoll->JointParts.empty()) return;
    eng::ConfigurableJoint* main = ragdoll->JointParts[0].Get();
    eng::Rigidbody* body = main ? main->GetComponent<eng::Rigidbody>() : nullptr;
    if (!body) return;
    body->AddForce(glm::vec3(0.0f, 0.0f, 1.0f) * eng::Random::Range(kMinForce, kMaxForce),
                   eng::ForceMode::Impulse);
}

}  // namespace ink
