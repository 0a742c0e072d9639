#pragma once
// The handle of one cloned effect. Its pending destruction (a scaled delay or a real-time timer)
// holds the handle weakly, so dropping or destroying the handle early never leaves a callback
// pointing at freed memory.
#include <memory>

#include "engine/routines/Routine.h"
#include "src/core/UnscaledTimer.h"
#include "src/fx/EffectSpawnInfo.h"

namespace ink {

class SpawnedEffect : public std::enable_shared_from_this<SpawnedEffect> {
public:
    SpawnedEffect(eng::ParticleSystem* effect, const EffectSpawnInfo& info)
        : Effect(effect), spawnInfo(info) {}

    eng::Ref<eng::ParticleSystem> Effect;  // the clone; empty once it is destroyed
    eng::RoutineHandle DestroyRoutine = 0;
    std::shared_ptr<ink::UnscaledTimer> UnscaledTimer;
    EffectSpawnInfo spawnInfo;

    // Stops the particles at once when asked (they fade out), then destroys the clone after LifeTime.
    void DestroyEffect(bool shouldStopEffect);
    // Forgets a pending destruction, whichever kind.
    void CancelDestroy();
    void FinishDestroy();
    // Gives the clone the source's world scale and parks it under the effects manager, in place.
    void SaveEffect(const eng::ParticleSystem& sourceEffect);
};

}  // namespace ink
