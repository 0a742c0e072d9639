/*
 * Records the flag even when there is no image; only the tint needs keyImage.
 */
#include "src/chestroom/KeyCurrencyElement.h"

namespace ink {

void KeyCurrencyElement::SetActive(bool isActive) {
    SetIsActive(isActive);
    if (keyImage) keyImage->SetColor(isActive ? enabledColor : disabledColor);
}

}  // namespace ink
