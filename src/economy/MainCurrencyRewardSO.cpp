/*
 * Looks up the coin icon through the handler's CurrencyData; a missing handler, data or sprite
 * name gives an empty sprite, not an error.
 */
#include "src/economy/MainCurrencyRewardSO.h"

#include "engine/render/CodeSprites.h"

namespace ink {

eng::Sprite MainCurrencyRewardSO::Sprite() const {
    const MainMoneyHandler* money = handler();
    if (!money || !money->CurrencyData() || money->CurrencyData()->Sprite().empty()) return {};
    const eng::CodeSprite sprite = eng::CodeSprites::Get(money->CurrencyData()->Sprite());
    return sprite ? eng::Sprite::FromTexture(sprite.texture, sprite.border) : eng::Sprite{};
}

}  // namespace ink
