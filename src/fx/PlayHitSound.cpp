/*
 * Requests the shared hit sound once, when the component starts.
 */
#include "src/fx/PlayHitSound.h"

#include "src/fx/SoundManager.h"

namespace ink {

void PlayHitSound::Start() {
    if (auto* sound = SoundManager::Instance()) sound->PlayHitSound();
}

}  // namespace ink
