#pragma once
// Plays or stops one particle system; for authored bindings (the last one to wake is Instance).
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ink {

class CompleteParticles : public eng::Component {
public:
    ENG_COMPONENT(CompleteParticles)

    eng::Ref<eng::ParticleSystem> particle;
    static CompleteParticles* Instance();

    void Awake() override;
    void OnDestroy() override;
    void SetActiveParticles(bool isEnable);
};

}  // namespace ink
