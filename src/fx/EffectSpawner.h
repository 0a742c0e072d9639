#pragma once
// Carries one effect's description; the source is switched off when the spawner wakes, and each
// Spawn plays a fresh clone of it.
#include <memory>

#include "engine/scene/Component.h"
#include "src/fx/EffectSpawnInfo.h"
#include "src/fx/SpawnedEffect.h"

namespace ink {

class EffectSpawner : public eng::Component {
public:
    ENG_COMPONENT(EffectSpawner)

    EffectSpawnInfo info;
    const EffectSpawnInfo& Info() const { return info; }

    void Awake() override;
    // Null when the source is missing (logged).
    std::shared_ptr<SpawnedEffect> Spawn();
};

}  // namespace ink
