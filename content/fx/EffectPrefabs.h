#pragma once
// The game's particle effects, built in code: the hit sparks with their spawner, the perfect-drawing
// fire, the win confetti and a fighter's upgrade sparkle. Each source is made switched off or idle;
// the spawners and the game switch them on.
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "src/fx/EffectSpawner.h"

namespace ink {

// "Prefabs/EffectsManager" (an empty manager: its transform parents detached clones).
void RegisterEffectPrefabs();
// The scene's ParticleSpawner with its hit-spark source, under parent.
eng::GameObject* BuildHitParticles(eng::Scene& scene, eng::Transform* parent);
// Two flame columns at the lower corners of the view, under a camera's fire root.
void BuildPerfectFire(eng::Scene& scene, eng::GameObject& fireRoot);
// The win confetti (switched off; switching it on plays it in front of the main camera).
eng::GameObject* BuildWinConfetti(eng::Scene& scene, eng::Transform* parent);
// A rising golden sparkle around a fighter, with the spawner that plays it.
EffectSpawner* BuildUpgradeEffect(eng::Scene& scene, eng::GameObject& fighter);

}  // namespace ink
