/*
 * Schedules, cancels and carries out the end of one clone. A pending end lives in either
 * DestroyRoutine or UnscaledTimer, and scheduling cancels the old one first, so at most one is
 * pending. When it fires, the effects manager destroys the clone, or the handle does so itself if
 * no manager exists.
 */
#include "src/fx/SpawnedEffect.h"

#include "engine/scene/GameObject.h"
#include "src/core/DelayManager.h"
#include "src/fx/EffectsManager.h"

namespace ink {

void SpawnedEffect::DestroyEffect(bool shouldStopEffect) {
    if (shouldStopEffect)
        if (auto* effect = Effect.Get()) effect->Stop(true);
    CancelDestroy();
    // This yields a usable pointer only if a shared_ptr owns the handle, as in PlayEffect;
    // otherwise the callback would find nothing to finish.
    std::weak_ptr<SpawnedEffect> weak = weak_from_this();
    auto finish = [weak] {
        if (auto self = weak.lock()) self->FinishDestroy();
    };
    DelayManager* delays = DelayManager::Instance();
    if (!delays) return;
    if (spawnInfo.IsUnscaled)
        UnscaledTimer = delays->ExecuteInTimeUnscaled(spawnInfo.LifeTime, finish);
    else
        DestroyRoutine = delays->ExecuteInTime(spawnInfo.LifeTime, finish);
}

void SpawnedEffect::CancelDestroy() {
    if (DestroyRoutine != 0)
        if (auto* delays = DelayManager::InstanceIfCreated()) delays->StopExecuter(DestroyRoutine);
    DestroyRoutine = 0;
    if (UnscaledTimer) UnscaledTimer->Stop();
    UnscaledTimer.reset();
}

void SpawnedEffect::FinishDestroy() {
    CancelDestroy();
    if (auto* manager = EffectsManager::InstanceIfCreated())
        manager->DestroyPermanently(*this);
    else if (auto* effect = Effect.Get())
        effect->gameObject().scene().Destroy(&effect->gameObject());
}

void SpawnedEffect::SaveEffect(const eng::ParticleSystem& sourceEffect) {
    auto* effect = Effect.Get();
    EffectsManager* manager = EffectsManager::Instance();
    if (!effect || !manager) return;
    effect->transform().SetLocalScale(sourceEffect.transform().lossyScale());
    effect->transform().SetParent(&manager->transform(), true);
}

}  // namespace ink
