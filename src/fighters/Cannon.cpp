/*
 * Counts down in Update and, when the time runs out, spawns a cannonball at the muzzle under the
 * cannon's level, pushes it forward with one impulse and plays the flash.
 */
#include "src/fighters/Cannon.h"

#include <glm/gtx/norm.hpp>

#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "src/game/Level.h"

namespace ink {

void Cannon::Update() {
    time -= eng::Time::deltaTime();
    if (time < 0.0f) {
        Fire();
        // The overshoot below zero is dropped, so at most one shot leaves per frame; a rate of 0
        // fires on every frame with a positive time step.
        time = fireRate;
    }
}

void Cannon::Fire() {
    const eng::Transform& from = spawnPoint ? spawnPoint->transform() : transform();
    auto& scene = gameObject().scene();
    Level* level = gameObject().GetComponentInParent<Level>();
    eng::GameObject* ball = nullptr;
    {
        // Placed before it wakes, so its body starts at the muzzle.
        eng::Scene::BuildScope scope(scene);
        ball = eng::Resources::Instantiate(yadroTemplate, level ? &level->transform() : nullptr);
        if (!ball) {
            // Said once: a cannon with a rate of 0 would say it every frame.
            if (!reportedMissingTemplate_)
                eng::Log::Error("cannon {} has no cannonball template {}", gameObject().name(),
                                yadroTemplate);
            reportedMissingTemplate_ = true;
            return;
        }
        ball->transform().SetPositionAndRotation(from.position(), from.rotation());
    }
    glm::vec3 forward = from.forward();
    // Normalizing a zero vector would divide by zero and feed NaN into the impulse, so a zero
    // forward stays zero.
    if (glm::length2(forward) > 0.0f) forward = glm::normalize(forward);
    if (auto* body = ball->GetComponent<eng::Rigidbody>())
        body->AddForce(forward * yadroForce, eng::ForceMode::Impulse);
    if (auto* flash = particle.Get()) flash->Play();
}

}  // namespace ink
