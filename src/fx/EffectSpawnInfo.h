#pragma once
// The description of one particle effect, authored inside a spawner: which switched-off source to
// clone, where the clone lives and how long.
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Ref.h"

namespace ink {

struct EffectSpawnInfo {
    eng::Ref<eng::ParticleSystem> SourceEffect;  // lives in the scene, switched off
    // Keep the clone under the source's parent; false moves it under the effects manager, where it
    // stays where it was spawned.
    bool UseSourceTransform = true;
    bool ShouldAutoDestroy = true;  // destroy the clone LifeTime seconds after spawning
    float LifeTime = 5.0f;
    bool IsUnscaled = false;  // LifeTime in real seconds instead of game time
};

}  // namespace ink
