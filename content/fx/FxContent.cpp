/*
 * Gathers the separate registrations behind one call, which has to run before their templates are
 * asked for by name.
 */
#include "content/fx/FxContent.h"

#include "content/economy/CurrencyIcons.h"
#include "content/fx/EffectPrefabs.h"
#include "content/fx/SoundManagerPrefab.h"
#include "content/screens/UniversalScreenPrefab.h"

namespace ink {

void RegisterFxContent() {
    RegisterSoundManagerPrefab();
    RegisterEffectPrefabs();
    RegisterCurrencyIcons();
    RegisterUniversalScreenPrefab();
}

}  // namespace ink
