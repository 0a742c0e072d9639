#pragma once
// The scene's hit particles: a weapon hit plays the hit sound and a burst at the contact point.
// The last one to wake is Instance, and it hands itself to the weapons through the match context.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "src/fx/EffectSpawner.h"

namespace ink {

class ParticleSpawner : public eng::Component {
public:
    ENG_COMPONENT(ParticleSpawner)

    eng::Ref<EffectSpawner> spawner;
    static ParticleSpawner* Instance();

    void Awake() override;
    void OnDestroy() override;
    void SpawnHitParticle(const glm::vec3& position);
};

}  // namespace ink
