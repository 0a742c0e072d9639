/*
 * Restarts a stored list of particle systems, which can be rebuilt from the object's hierarchy.
 */
#include "src/fx/Effect.h"

#include "engine/scene/GameObject.h"

namespace ink {

void Effect::Replay() {
    for (auto& ref : particleSystems)
        if (auto* system = ref.Get()) {
            system->Stop(true);
            system->Play(true);
        }
}

void Effect::ReloadParticleSystems() {
    // Emptied first, so a second call leaves no duplicates.
    particleSystems.clear();
    for (auto* system : gameObject().GetComponentsInChildren<eng::ParticleSystem>(true))
        particleSystems.emplace_back(system);
}

}  // namespace ink
