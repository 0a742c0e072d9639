#include "content/fx/FxContent.h"

#include "content/economy/CurrencyIcons.h"
#include "content/fx/SoundManagerPrefab.h"
#include "content/screens/UniversalScreenPrefab.h"

namespace ink {

void RegisterFxContent() {
    RegisterSoundManagerPrefab();
    RegisterCurrencyIcons();
    RegisterUniversalScreenPrefab();
}

}  // namespace ink
