#pragma once
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace ink {

// Fires a cannonball from spawnPoint every fireRate seconds; the first shot
// comes at once.
class Cannon : public eng::Component {
public:
    ENG_COMPONENT(Cannon)

    float fireRate = 3.0f;  // seconds between shots
    eng::Ref<eng::GameObject> spawnPoint;
    float time = 0.0f;          // seconds to the next shot
    std::string yadroTemplate;  // resource path of the cannonball
    float yadroForce = 200.0f;
    eng::Ref<eng::ParticleSystem> particle;  // the muzzle flash, played at each shot

    void Update() override;
    // The ball is placed under the cannon's level, so it goes when the level
    // does.
    void Fire();

private:
    bool reportedMissingTemplate_ = false;
};

}  // namespace ink
