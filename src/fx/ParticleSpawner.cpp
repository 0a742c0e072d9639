/*
 * Registers the current spawner and a match-context callback, so a hit reaches SpawnHitParticle
 * without the caller knowing the scene object. Each hit asks for its sound first and then for a
 * fresh clone.
 */
#include "src/fx/ParticleSpawner.h"

#include "engine/scene/GameObject.h"
#include "src/drawing/MatchContext.h"
#include "src/fx/SoundManager.h"

namespace ink {

namespace {
eng::Ref<ParticleSpawner>& Current() {
    static eng::Ref<ParticleSpawner> current;
    return current;
}
}  // namespace

ParticleSpawner* ParticleSpawner::Instance() {
    return Current().Get();
}

void ParticleSpawner::Awake() {
    Current() = this;
    MatchContext::SetHitParticle([](const glm::vec3& point) {
        // Looks the spawner up at each hit instead of capturing this, since OnDestroy leaves the
        // callback in place.
        if (auto* spawner = ParticleSpawner::Instance()) spawner->SpawnHitParticle(point);
    });
}

void ParticleSpawner::OnDestroy() {
    if (Current().Get() == this) Current() = nullptr;
}

void ParticleSpawner::SpawnHitParticle(const glm::vec3& position) {
    // Asked for before the effect, so a missing spawner does not silence the hit.
    if (auto* sound = SoundManager::InstanceIfCreated()) sound->PlayHitSound();
    auto* source = spawner.Get();
    auto effect = source ? source->Spawn() : nullptr;
    if (!effect) return;
    // The contact point, whatever the source's own place.
    if (auto* clone = effect->Effect.Get())
        clone->transform().SetPositionAndRotation(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace ink
