#pragma once
// ShopController: the shop screen. Up to three sections of skin tiles switched by tabs, the colour
// swatches of the player's fighter, the name field and the back button. Opening a tile previews its
// skin on the player's fighter; leaving the shop puts the used skin back on.
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/ui/ScreenBase.h"
#include "src/ui/shop/ColorUiElement.h"
#include "src/ui/shop/ShopSection.h"

namespace ink {

class Character;
class SkinReward;

class ShopController : public ScreenBase {
public:
    ENG_COMPONENT(ShopController)

    ShopController() = default;
    ShopController(const ShopController& other);

    static ShopController* Instance();

    eng::Ref<eng::Button> firstSectionButton, secondSectionButton, thirdSectionButton;
    eng::Ref<eng::Button> backButton;
    eng::Ref<eng::GameObject> colorsRoot;
    eng::Ref<ColorUiElement> coloUiElementTemplate;
    int currentSectionIndex = 0;
    bool isActive = false;
    std::vector<std::unique_ptr<ShopSection>> shopSections;
    std::vector<std::vector<eng::Ref<ShopButton>>> allShopButtons;
    std::vector<eng::Ref<ColorUiElement>> colorUiElements;

    Character* character() const;  // the player's fighter of the current level
    int PlayerColorIndex() const;

    void Create() override;
    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;
    void OnDestroy() override;

    void OpenShop();
    void CloseShop();
    void OpenSection(int index);
    void CloseSection(int index);
    void SwitchSectionTo(int index);
    void SetSkin(SkinReward& skin);
    void SetCurrentSkins();
    void ColorOnOnColorClicked();
    void Section_PlayButtonEent();

private:
    eng::Button* TabButton(int index) const;
    std::vector<std::pair<eng::Ref<eng::Button>, eng::ListenerId>> listeners_;
};

}  // namespace ink
