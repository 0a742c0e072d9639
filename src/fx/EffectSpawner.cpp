/*
 * Switches the authored source off on waking and passes its description to the effects manager for
 * each spawn.
 */
#include "src/fx/EffectSpawner.h"

#include "engine/scene/GameObject.h"
#include "src/fx/EffectsManager.h"

namespace ink {

void EffectSpawner::Awake() {
    if (auto* source = info.SourceEffect.Get()) source->gameObject().SetActive(false);
}

std::shared_ptr<SpawnedEffect> EffectSpawner::Spawn() {
    EffectsManager* manager = EffectsManager::Instance();
    // Also null without a manager.
    return manager ? manager->PlayEffect(info) : nullptr;
}

}  // namespace ink
