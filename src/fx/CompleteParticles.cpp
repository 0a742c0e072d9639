/*
 * Keeps the current component in a function-local static and forwards an on or off request to its
 * particle system, if one is set.
 */
#include "src/fx/CompleteParticles.h"

namespace ink {

namespace {
eng::Ref<CompleteParticles>& Current() {
    static eng::Ref<CompleteParticles> current;
    return current;
}
}  // namespace

CompleteParticles* CompleteParticles::Instance() {
    return Current().Get();
}

void CompleteParticles::Awake() {
    Current() = this;
}

void CompleteParticles::OnDestroy() {
    // An older instance that goes must not clear a newer one.
    if (Current().Get() == this) Current() = nullptr;
}

void CompleteParticles::SetActiveParticles(bool isEnable) {
    auto* system = particle.Get();
    if (!system) return;
    if (isEnable)
        system->Play(true);
    else
        system->Stop(true);
}

}  // namespace ink
