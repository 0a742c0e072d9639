#pragma once
// The currency icons, drawn in code: the flying icon templates of the fly animation
// ("Prefabs/Currency/CoinIcon", ".../GemIcon", ".../KeyIcon") and plain images for counters.
#include <glm/vec2.hpp>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "src/economy/CurrencyType.h"

namespace ink {

std::string CurrencyIconTemplatePath(CurrencyType type);
// The code-drawn sprite of the currency ("coin", "gem", "key").
const char* CurrencySpriteName(CurrencyType type);
// An image of the currency's icon, size in canvas units, under parent.
eng::Image* BuildCurrencyImage(eng::Scene& scene, eng::Transform* parent, CurrencyType type, glm::vec2 size);
void RegisterCurrencyIcons();

}  // namespace ink
