#include "content/fx/FxContent.h"

#include "content/economy/CurrencyIcons.h"
#include "content/fx/SoundManagerPrefab.h"

namespace ink {

void RegisterFxContent() {
    RegisterSoundManagerPrefab();
    RegisterCurrencyIcons();
}

}  // namespace ink
