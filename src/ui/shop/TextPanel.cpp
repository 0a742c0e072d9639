/*
 * Fills a caption plate that has two alternative texts, one for plain captions and one for prices
 * with a badge image. SetTextPanel records the type, switches the button on or off and delegates
 * to one of the two setters. Each setter hides what the other shows, and ShownText relies on that
 * to tell which text is current.
 */
#include "src/ui/shop/TextPanel.h"

#include "engine/scene/GameObject.h"

namespace ink {

namespace {
// Switches the two components and leaves their game objects active, so objects below them are not
// hidden along with the button.
void Enable(eng::Image* image, eng::Button* button, bool on) {
    if (image) image->SetEnabled(on);
    if (button) button->SetEnabled(on);
}
}  // namespace

void TextPanel::SetTextPanel(TextPanelTypes type, const std::string& text) {
    shownType = type;
    switch (type) {
        case TextPanelTypes::Info:
            SetTextInfo(text);
            Enable(buttonImage.Get(), button.Get(), false);
            break;
        case TextPanelTypes::Action:
            Enable(buttonImage.Get(), button.Get(), true);
            SetTextInfo(text);
            break;
        case TextPanelTypes::PriceMainCurrency:
            Enable(buttonImage.Get(), button.Get(), true);
            SetTextPrice(text, mainMoneySprite);
            break;
        case TextPanelTypes::PricePremiumCurrency:
            Enable(buttonImage.Get(), button.Get(), true);
            SetTextPrice(text, premiumMoneySprite);
            break;
        case TextPanelTypes::PriceAds:
            Enable(buttonImage.Get(), button.Get(), true);
            SetTextPrice(text, adsSprite);
            break;
    }
}

void TextPanel::SetTextInfo(const std::string& text) {
    if (eng::Text* t = textInfo.Get()) {
        t->gameObject().SetActive(true);
        t->SetText(text);
    }
    if (eng::Text* t = textPrice.Get()) t->gameObject().SetActive(false);
    if (eng::Image* i = imagePrice.Get()) i->gameObject().SetActive(false);
}

void TextPanel::SetTextPrice(const std::string& text, const eng::Sprite& sprite) {
    if (eng::Text* t = textInfo.Get()) t->gameObject().SetActive(false);
    if (eng::Text* t = textPrice.Get()) {
        t->gameObject().SetActive(true);
        t->SetText(text);
    }
    if (eng::Image* i = imagePrice.Get()) {
        i->gameObject().SetActive(true);
        i->SetSprite(sprite);
    }
}

// Checks the info text's own active flag, not its parents', so a caption can still be read while
// the whole tile is hidden. Without an active info text, the price text is returned whether or not
// it is active.
std::string TextPanel::ShownText() const {
    const eng::Text* info = textInfo.Get();
    if (info && info->gameObject().activeSelf()) return info->text();
    const eng::Text* price = textPrice.Get();
    return price ? price->text() : std::string();
}

}  // namespace ink
