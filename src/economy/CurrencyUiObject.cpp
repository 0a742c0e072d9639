#include "src/economy/CurrencyUiObject.h"

#include "engine/platform/Haptics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "src/fx/SoundManager.h"

namespace ink {

void CurrencyUiObject::StopTweener() {
    for (const eng::Tween& tween : CurrentTweeners)
        if (tween.IsActive()) tween.Kill(false);
}

void CurrencyUiObject::DestroyObject() {
    if (destroying_ || destroyed()) return;
    destroying_ = true;
    StopTweener();
    eng::Haptics::Vibrate();
    // A chime per icon reaching its counter; no sound manager is made just for it.
    if (auto* sound = SoundManager::InstanceIfCreated()) sound->PlayOneShot(SoundManager::Clips::CoinChime);
    CurrencyObjectDestroyed.Invoke();
    gameObject().scene().Destroy(&gameObject());
}

}  // namespace ink
