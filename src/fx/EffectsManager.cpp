/*
 * Clones a source effect, plays the clone and shares its handle between the caller and a list of
 * live effects. A timed end comes back from the handle through DestroyPermanently, while an early
 * end cancels the timer first. Both empty the handle's reference, and Prune goes by that to drop
 * the handle from the list.
 */
#include "src/fx/EffectsManager.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ink {

std::shared_ptr<SpawnedEffect> EffectsManager::PlayEffect(const EffectSpawnInfo& info) {
    eng::ParticleSystem* source = info.SourceEffect.Get();
    if (!source) {
        eng::Log::Warning("Can't find effect");
        return nullptr;
    }
    eng::GameObject& sourceObject = source->gameObject();
    eng::GameObject* clone =
        sourceObject.scene().Instantiate(sourceObject, sourceObject.transform().parent());
    auto* effect = clone ? clone->GetComponent<eng::ParticleSystem>() : nullptr;
    if (!effect) {
        eng::Log::Warning("Can't find effect");
        return nullptr;
    }
    auto handle = std::make_shared<SpawnedEffect>(effect, info);
    Prune();
    live_.push_back(handle);
    // Only schedules the end: false leaves the particles playing until then.
    if (info.ShouldAutoDestroy) handle->DestroyEffect(false);
    clone->SetActive(true);
    effect->Play(true);
    if (!info.UseSourceTransform) handle->SaveEffect(*source);
    return handle;
}

void EffectsManager::DestroyEffect(SpawnedEffect& effect) {
    effect.CancelDestroy();
    DestroyPermanently(effect);
}

void EffectsManager::DestroyPermanently(SpawnedEffect& effect) {
    if (auto* clone = effect.Effect.Get()) clone->gameObject().scene().Destroy(&clone->gameObject());
    effect.Effect = nullptr;
    // Nothing may use effect after this, since Prune can release the last handle that owns it.
    Prune();
}

void EffectsManager::DestroyAll() {
    auto live = std::move(live_);
    live_.clear();
    for (auto& effect : live) {
        effect->CancelDestroy();
        if (auto* clone = effect->Effect.Get()) clone->gameObject().scene().Destroy(&clone->gameObject());
        effect->Effect = nullptr;
    }
}

void EffectsManager::OnDestroy() {
    for (auto& effect : live_) effect->CancelDestroy();
    live_.clear();
}

int EffectsManager::LiveCount() const {
    return static_cast<int>(std::count_if(live_.begin(), live_.end(), [](const auto& e) {
        auto* clone = e->Effect.Get();
        // A clone can be marked destroyed while its reference still resolves, so both are tested.
        return clone && !clone->gameObject().destroyed();
    }));
}

void EffectsManager::Prune() {
    std::erase_if(live_, [](const auto& e) { return !e->Effect.Get(); });
}

}  // namespace ink
