#pragma once
// A group of particle systems replayed together; for authored bindings.
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ink {

class Effect : public eng::Component {
public:
    ENG_COMPONENT(Effect)

    std::vector<eng::Ref<eng::ParticleSystem>> particleSystems;
    // Stops, then plays with children, every system in list order.
    void Replay();
    // Every particle system of this object and its children.
    void ReloadParticleSystems();
};

}  // namespace ink
