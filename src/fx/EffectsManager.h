#pragma once
// EffectsManager: plays an effect by cloning its switched-off source, playing the clone and
// destroying it after its lifetime; its transform parents the clones that leave their source.
//
//   std::shared_ptr<SpawnedEffect> fx = EffectsManager::Instance()->PlayEffect(spawner->Info());
//   EffectsManager::Instance()->DestroyEffect(*fx);   // early, before its lifetime is up
//
// It keeps the handles of live clones, so DestroyAll (a level going) leaves no particle object behind.
#include <memory>
#include <vector>

#include "engine/scene/Fresh.h"
#include "src/core/SingletonComponent.h"
#include "src/fx/SpawnedEffect.h"

namespace ink {

class EffectsManager : public SingletonComponent<EffectsManager> {
public:
    ENG_COMPONENT(EffectsManager)

    // Null (with the warning "Can't find effect") when the source is missing.
    std::shared_ptr<SpawnedEffect> PlayEffect(const EffectSpawnInfo& info);
    // Cancels the pending destruction and destroys the clone now.
    void DestroyEffect(SpawnedEffect& effect);
    void DestroyPermanently(SpawnedEffect& effect);
    void DestroyAll();

    // Clones still in the scene.
    int LiveCount() const;

    // The scene is going: forget the clones (they go with it) and their pending destructions.
    void OnDestroy() override;

private:
    void Prune();
    eng::Fresh<std::vector<std::shared_ptr<SpawnedEffect>>> live_;  // a copy tracks no clones of its own
};

}  // namespace ink
