#include "src/fx/ButtonClickSound.h"

#include "src/fx/SoundManager.h"

namespace ink {

void ButtonClickSound::Start() {
    Listen(clickButton);
}

void ButtonClickSound::OnButtonClicked() {
    // A game without a sound manager (a bare screen in a tool) stays silent rather than making one.
    if (auto* sound = SoundManager::InstanceIfCreated()) sound->PlayOneShot(SoundManager::Clips::Tick);
}

}  // namespace ink
