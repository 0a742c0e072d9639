#pragma once
// TextPanel: the caption plate of a shop tile - a plain caption ("Unlocked", "Day 7"), an action
// ("Use", "Play!") or a price with its coin, gem or video badge.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace ink {

enum class TextPanelTypes : int {
    Info = 0,
    Action = 1,
    PriceMainCurrency = 2,
    PricePremiumCurrency = 3,
    PriceAds = 4
};

class TextPanel : public eng::Component {
public:
    ENG_COMPONENT(TextPanel)

    eng::Ref<eng::Text> textInfo;
    eng::Ref<eng::Text> textPrice;
    eng::Ref<eng::Image> imagePrice;
    eng::Ref<eng::Button> button;
    eng::Ref<eng::Image> buttonImage;
    eng::Sprite adsSprite, mainMoneySprite, premiumMoneySprite;
    eng::Ref<eng::RectTransform> rectTransform;

    eng::Fresh<TextPanelTypes> shownType{TextPanelTypes::Info};  // what the panel shows now

    void SetTextPanel(TextPanelTypes type, const std::string& text);
    void SetTextInfo(const std::string& text);
    void SetTextPrice(const std::string& text, const eng::Sprite& sprite);
    // The caption on show, whichever of the two texts it is.
    std::string ShownText() const;
};

}  // namespace ink
